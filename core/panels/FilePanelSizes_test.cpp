// VFilePanel over module 0: counting directory sizes (Ctrl+Q, F3 on a
// directory) with their window, its pause and Cancel.
#include "panels/OperationsTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::CtrlLetter;
using paneltest::DialogScript;
using paneltest::FKey;

class FilePanelSizesTest : public paneltest::LocalPanelsTest {
protected:
    void SetUp() override
    {
        LocalPanelsTest::SetUp();
        MakeDir("left/tree/sub/deeper");
        MakeFile("left/tree/ten", std::string(10, 'x'));
        MakeFile("left/tree/sub/five", std::string(5, 'x'));
        MakeFile("left/tree/sub/deeper/one", "x");
        MakeDir("left/empty");
        MakeFile("left/file", std::string(100, 'x'));
        // What links lead to is never counted.
        MakeDir("outside");
        MakeFile("outside/big", std::string(5000, 'x'));
        symlink(Path("outside").c_str(), Path("left/tree/to-outside").c_str());
        symlink(Path("outside/big").c_str(), Path("left/tree/to-big").c_str());
        symlink(Path("outside").c_str(), Path("left/linked").c_str());
        host.settings.pauseAfterCalc = 0;
    }

    static uint64_t SizeOf(VFilePanel& panel, const std::string& name)
    {
        Seek(panel, name);
        return panel.CursorEntry().FileSize();
    }
    static std::string CurrentDirectory()
    {
        char cwd[4096] = "";
        return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    }
};

TEST_F(FilePanelSizesTest, F3OnADirectoryCountsWithoutFollowingLinks)
{
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        std::string before = CurrentDirectory();
        Seek(left, "tree");
        EXPECT_EQ(left.OnKey(FKey(3)), 0);
        EXPECT_EQ(SizeOf(left, "tree"), 16u);
        EXPECT_EQ(CurrentDirectory(), before) << "the process stays where it was";
        EXPECT_STREQ(left.GetDirectory(), Path("left").c_str());
    });
}

// Ctrl+Q counts every selected directory; files keep their sizes and
// links to directories are not entered.
TEST_F(FilePanelSizesTest, CtrlQCountsTheSelection)
{
    host.settings.selectFolders = 1;
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Select(left, { "tree", "empty", "linked", "file" });
        EXPECT_EQ(left.OnKey(CtrlLetter('q')), 0);
        EXPECT_EQ(SizeOf(left, "tree"), 16u);
        EXPECT_EQ(SizeOf(left, "empty"), 0u);
        EXPECT_EQ(SizeOf(left, "linked"), 0u);
        EXPECT_EQ(SizeOf(left, "file"), 100u);
        EXPECT_EQ(left.CalculateSizes(false), 116);
    });
}

// With "PauseAfterCalc" the window stays with the totals until closed.
TEST_F(FilePanelSizesTest, ThePauseShowsTheTotals)
{
    host.settings.pauseAfterCalc = 1;
    script.ignored.clear();
    script.replies = { DialogScript::Wait(), DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "tree");
        left.OnKey(CtrlLetter('q'));
        EXPECT_EQ(SizeOf(left, "tree"), 16u);
    });
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].title, "Folder sizes");
    EXPECT_EQ(script.seen[1].texts, "Folders|        2|Files|        5|Bytes|       16|~OK");
}

// Cancel stops the count: the directory keeps no size and a copy that
// needed the count does not start.
TEST_F(FilePanelSizesTest, CancelStopsTheCountAndTheCopyThatWaitedForIt)
{
    for (int i = 0; i < 300; ++i)
        MakeDir("left/many/" + std::to_string(i) + "/a/b/c");
    script.ignored.clear();
    script.replies = { DialogScript::Esc(), DialogScript::Enter(), DialogScript::Esc() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "many");
        left.OnKey(CtrlLetter('q'));
        EXPECT_EQ(SizeOf(left, "many"), 0u);
        left.OnKey(FKey(5));
    });
    EXPECT_FALSE(Exists("right/many"));
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_EQ(script.seen[1].title, "Copy");
    EXPECT_EQ(script.seen[2].title, "Folder sizes");
}

} // namespace
