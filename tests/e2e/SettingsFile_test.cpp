// The settings file as users meet it: two instances sharing it, and the
// notices about a file or directory that cannot be used as it is.
#include "ConfigFile.h"
#include "VantorSession.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Panel columns of an 80 x 25 screen and the row of the first name after "..".
constexpr int kLeftPanel = 1;
constexpr int kRightPanel = 41;
constexpr int kPanelWidth = 38;
constexpr int kFirstName = 4;

// A 32-bit value of the settings file, or -1 when it is not there.
int StoredNumber(const std::string& configHome, const std::string& name)
{
    std::smatch match;
    std::string text = ReadSettings(configHome);
    if (!std::regex_search(text, match, std::regex("\n" + name + " = dw:(-?[0-9]+)")))
        return -1;
    return std::stoi(match[1]);
}

// Two files whose order by name is a.b, b.a and the other way round by
// extension or by size.
void PutSortableFiles(VantorSession& v)
{
    v.MakeFile("a.b", "larger file");
    v.MakeFile("b.a", "x");
}

// The panel at `column` lists b.a first.
bool ListsByOtherOrder(VantorSession& v, int column)
{
    return v.Text(kFirstName, column, column + kPanelWidth).find("b.a") == 0;
}

// Sends the sort key to the active panel and returns the column of the
// panel whose order changed (the one not at `unchanged`).
::testing::AssertionResult SortActivePanel(
    VantorSession& v, const std::string& key, int unchanged, int& changed)
{
    v.S().Press(key);
    return v.S().WaitUntil(
        [&] {
            for (int column : { kLeftPanel, kRightPanel }) {
                if (column != unchanged && ListsByOtherOrder(v, column)) {
                    changed = column;
                    return true;
                }
            }
            return false;
        },
        "a panel sorted anew");
}

std::string SortKey(int column)
{
    return column == kLeftPanel ? "LeftPanelSort" : "RightPanelSort";
}

TEST(SettingsFile, TwoInstancesEachKeepTheirOwnChange)
{
    // A first run leaves every setting in the file, as any earlier use does,
    // its directory among them: both instances start there.
    VantorSession earlier;
    PutSortableFiles(earlier);
    ASSERT_TRUE(earlier.Start());
    ASSERT_TRUE(earlier.Quit());
    std::string config = earlier.S().ConfigDir();
    ASSERT_EQ(StoredNumber(config, "LeftPanelSort"), 1);
    ASSERT_EQ(StoredNumber(config, "RightPanelSort"), 1);

    VantorSession first;
    VantorSession second;
    for (VantorSession* v : { &first, &second }) {
        v->S().SetEnv("XDG_CONFIG_HOME", config);
        v->S().SetCwd(earlier.Work());
        ASSERT_TRUE(v->Start(earlier.Work()));
    }
    // The first sorts its active panel by extension; the second sorts its
    // other panel by size.
    int byExtension = 0;
    ASSERT_TRUE(SortActivePanel(first, "Ctrl+F4", 0, byExtension));
    second.S().Press("Tab");
    int bySize = 0;
    ASSERT_TRUE(SortActivePanel(second, "Ctrl+F8", byExtension, bySize));
    ASSERT_NE(bySize, 0);

    ASSERT_TRUE(first.Quit());
    ASSERT_EQ(StoredNumber(config, SortKey(byExtension)), 2);
    ASSERT_TRUE(second.Quit());
    EXPECT_EQ(StoredNumber(config, SortKey(byExtension)), 2)
        << "the instance that quit second put back the old value";
    EXPECT_EQ(StoredNumber(config, SortKey(bySize)), 6);
}

bool Shows(VantorSession& v, const std::string& text)
{
    return v.S().ScreenText().find(text) != std::string::npos;
}

// The box with `text` is up over the panels; Enter closes it.
::testing::AssertionResult ReadNotice(VantorSession& v, const std::string& text)
{
    if (auto shown = v.S().WaitForText(text, Millis(10000)); !shown)
        return shown;
    if (!Shows(v, "Settings") || !v.S().AltScreen())
        return ::testing::AssertionFailure() << "not a box on the screen\n" << v.S().Describe();
    v.S().Press("Enter");
    return v.S().WaitUntil([&] { return !Shows(v, text); }, "the box closed");
}

TEST(SettingsFile, ADamagedFileIsToldInABoxOverTheScreen)
{
    VantorSession v;
    WriteSettings(
        v.S().ConfigDir(), "VantorConfig 1\n[Panels]\nRightPanelSort = dw:2\nnot a setting\n");
    PutSortableFiles(v);
    ASSERT_TRUE(v.S().Start({ "-q" }));
    ASSERT_TRUE(ReadNotice(v, "is damaged"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    // What could be read is used.
    EXPECT_TRUE(v.S().WaitUntil([&] { return ListsByOtherOrder(v, kRightPanel); }, "b.a first"));
    ASSERT_TRUE(v.Quit());
}

TEST(SettingsFile, AnUnwritableDirectoryStillGivesItsSettings)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "needs root to run the program as another user";
    VantorSession v({ .user = User::Nobody });
    const std::string settings = "VantorConfig 1\n[Panels]\nRightPanelSort = dw:2\n";
    WriteSettings(v.S().ConfigDir(), settings);
    PutSortableFiles(v);
    fs::path dir = SettingsPath(v.S().ConfigDir()).parent_path();
    fs::permissions(dir, fs::perms(0555));
    ASSERT_TRUE(v.S().Start({ "-q" }));
    ASSERT_TRUE(ReadNotice(v, "cannot be written"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.S().WaitUntil([&] { return ListsByOtherOrder(v, kRightPanel); }, "b.a first"));
    ASSERT_TRUE(v.Quit());
    EXPECT_EQ(ReadSettings(v.S().ConfigDir()), settings);
}

} // namespace
} // namespace e2e
