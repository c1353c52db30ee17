// Where the panels open: the active one in the directory vantor was started
// from or was given, the other in the directory it showed last time, or
// both as given.
#include "VantorSession.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Wide enough for the sessions' directories to show whole in a frame.
constexpr TermOptions kWide { .cols = 120, .rows = 30 };
constexpr int kFrameRow = 1;
constexpr int kHalf = 60;

// The frame titles of the two panels, which show their directories.
std::string LeftTitle(VantorSession& v) { return v.Text(kFrameRow, 0, kHalf); }
std::string RightTitle(VantorSession& v) { return v.Text(kFrameRow, kHalf, 2 * kHalf); }

::testing::AssertionResult Shows(const std::string& title, const std::string& dir)
{
    // The title is the directory between blanks on the frame.
    if (title.find(" " + dir + " ") != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << title << "\" does not show " << dir;
}

TEST(StartDirectoryTest, TheActivePanelOpensWhereVantorStartsTheOtherKeepsItsOwn)
{
    VantorSession first(kWide);
    first.MakeDir("one");
    first.MakeDir("two");
    first.S().SetCwd(first.Path("one"));
    ASSERT_TRUE(first.Start(first.Path("one")));
    ASSERT_TRUE(first.Quit());

    VantorSession second(kWide);
    second.S().SetEnv("XDG_CONFIG_HOME", first.S().ConfigDir());
    second.S().SetCwd(first.Path("two"));
    ASSERT_TRUE(second.Start(first.Path("two")));
    EXPECT_TRUE(Shows(RightTitle(second), first.Path("two")));
    EXPECT_TRUE(Shows(LeftTitle(second), first.Path("one"))) << "the other panel keeps its own";
    EXPECT_TRUE(second.S().Title().ends_with(" - " + first.Path("two"))) << second.S().Title();
    ASSERT_TRUE(second.Quit());
}

TEST(StartDirectoryTest, DirectoriesGivenOpenInThePanels)
{
    struct Case {
        std::vector<std::string> args;
        std::string left; // empty: the working directory
        std::string right;
    };
    const Case cases[] = {
        { { "one" }, "", "one" },
        { { "./one/../two" }, "", "two" },
        { { "one", "two" }, "one", "two" },
        { { "--", "-dash" }, "", "-dash" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        VantorSession v(kWide);
        for (const char* dir : { "one", "two", "-dash" })
            v.MakeDir(dir);
        std::string right = v.Path(c.right);
        std::string left = c.left.empty() ? v.Work() : v.Path(c.left);
        ASSERT_TRUE(v.Start(right, c.args));
        EXPECT_TRUE(Shows(RightTitle(v), right));
        EXPECT_TRUE(Shows(LeftTitle(v), left));
        ASSERT_TRUE(v.Quit());
    }
}

TEST(StartDirectoryTest, AnAbsoluteDirectoryOpensWhateverTheWorkingOne)
{
    VantorSession v(kWide);
    v.MakeDir("far/away");
    ASSERT_TRUE(v.Start(v.Path("far/away"), { v.Path("far/away") }));
    v.S().Press("Ctrl+PgUp");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("far")));
    ASSERT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
