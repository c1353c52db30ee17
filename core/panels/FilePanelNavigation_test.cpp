// VFilePanel: moving through directories: Enter, "..", Backspace,
// Ctrl+PgUp/PgDn, Ctrl+\, listing again, failed listings, and the levels
// of modules entered from a file.
#include "fsmodule/FsModule.h"
#include "kit/TempDir.h"
#include "panels/PanelTestKit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using paneltest::CtrlLetter;
using paneltest::File;
using paneltest::FilePanelTest;
using paneltest::Folder;
using paneltest::Press;
using paneltest::RowNames;
using paneltest::Up;
using Names = std::vector<std::string>;

// Runs VFilePanel over a fake module whose tree is "/" with alpha, beta and top.txt. After each
// key the tests check the module's current directory, the directories it was asked to enter, how
// many listings it holds open and how often it was closed. FilePanelLevelTest adds two fake
// modules as levels, enters them with EnterLevel through LevelPanel and leaves them by "..",
// ClosePlugin or OpenInstance, expecting each level closed once and any temporary copy it was
// opened from deleted. Module 0 is registered there because deleting those copies goes through it.
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;

class FilePanelNavigationTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        // The root listing has no Up() row, so its first row is alpha and there is no way up from
        // it; the other directories start with "..".
        module.directories["/"] = { Folder("alpha"), Folder("beta"), File("top.txt") };
        module.directories["/alpha"] = { Up(), Folder("inner"), File("x.txt") };
        module.directories["/alpha/inner"] = { Up(), File("y.txt") };
        module.directories["/beta"] = { Up() };
    }

    static std::string CursorName(const VFilePanel& panel)
    {
        return panel.CursorEntry().NameText();
    }
};

TEST_F(FilePanelNavigationTest, EnterGoesInAndDotDotComesBackToTheDirectoryLeft)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // The cursor starts on row 0, alpha; entering puts it on row 0 of the new rows, "..".
        EXPECT_EQ(panel.OnKey(Press(Key::Enter)), 0);
        EXPECT_EQ(module.current, "/alpha");
        EXPECT_EQ(RowNames(panel), (Names { "..", "inner", "x.txt" }));
        EXPECT_EQ(panel.GetCurPos(), 0);
        EXPECT_EQ(std::string(panel.GetText()), "/alpha");
        EXPECT_STREQ(host.path, "/alpha") << "the active panel's directory is the prompt's";

        panel.OnKey(Press(Key::Down));
        // Down then Enter goes into inner; the next Enter, on "..", comes back with the cursor on
        // inner, the directory left, and Home and Enter in /alpha likewise land on alpha at the
        // root.
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(module.current, "/alpha/inner");
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(module.current, "/alpha");
        EXPECT_EQ(CursorName(panel), "inner");
        panel.OnKey(Press(Key::Home));
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(CursorName(panel), "alpha");
    });
}

TEST_F(FilePanelNavigationTest, EnterIsTheCommandLinesWhileItHoldsText)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        host.text = "make";
        // With text on the command line, Enter returns 1 and the directory stays.
        EXPECT_EQ(panel.OnKey(Press(Key::Enter)), 1);
        EXPECT_EQ(module.current, "/");
        host.text.clear();
        // End moves to top.txt; the fake module cannot copy it out, so Enter is used (0) but runs
        // nothing and the directory stays.
        panel.OnKey(Press(Key::End));
        EXPECT_EQ(panel.OnKey(Press(Key::Enter)), 0)
            << "a file of a module that cannot copy it out: nothing to run";
        EXPECT_EQ(module.current, "/");
    });
}

TEST_F(FilePanelNavigationTest, BackspaceGoesUpOnlyWithAnEmptyCommandLine)
{
    module.current = "/alpha/inner";
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // The cursor sits on y.txt, so landing on inner after going up shows that the cursor
        // follows the directory left, not the row it was on.
        panel.OnKey(Press(Key::End));
        host.text = "ls";
        EXPECT_EQ(panel.OnKey(Press(Key::Backspace)), 1);
        EXPECT_EQ(module.current, "/alpha/inner");
        host.text.clear();
        EXPECT_EQ(panel.OnKey(Press(Key::Backspace)), 0);
        EXPECT_EQ(module.current, "/alpha");
        EXPECT_EQ(CursorName(panel), "inner");
        panel.OnKey(Press(Key::Backspace));
        EXPECT_EQ(module.current, "/");
        // At the root there is no ".." row, so Backspace returns the key (1).
        EXPECT_EQ(panel.OnKey(Press(Key::Backspace)), 1) << "no way up from the root";
    });
}

TEST_F(FilePanelNavigationTest, CtrlPageUpGoesUpAndCtrlPageDownGoesIn)
{
    module.current = "/alpha/inner";
    WithPanel(40, 12, [&](VFilePanel& panel) {
        panel.OnKey(Press(Key::End));
        EXPECT_EQ(panel.OnKey(Press(Key::PgUp, kCtrl)), 0);
        EXPECT_EQ(module.current, "/alpha");
        EXPECT_EQ(CursorName(panel), "inner");
        // After going up the cursor is on inner, so Ctrl+PgDn enters it again.
        EXPECT_EQ(panel.OnKey(Press(Key::PgDn, kCtrl)), 0);
        EXPECT_EQ(module.current, "/alpha/inner");
        host.text = "typed"; // Ctrl+PgUp is no Enter for the command line
        panel.OnKey(Press(Key::PgUp, kCtrl));
        // Two presses from /alpha/inner reach "/" despite the typed text.
        panel.OnKey(Press(Key::PgUp, kCtrl));
        EXPECT_EQ(module.current, "/");
        // At the root there is no way up, and nothing else happens.
        EXPECT_EQ(panel.OnKey(Press(Key::PgUp, kCtrl)), 0);
        EXPECT_EQ(module.current, "/");
    });
}

TEST_F(FilePanelNavigationTest, CtrlBackslashGoesToTheRoot)
{
    module.current = "/alpha/inner";
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // The module is asked for "/" itself, and the rows become the root's three.
        EXPECT_EQ(panel.OnKey(Press(Key::Backslash, kCtrl)), 0);
        EXPECT_EQ(module.directoryCalls.back(), "/");
        EXPECT_EQ(module.current, "/");
        EXPECT_EQ(RowNames(panel), (Names { "alpha", "beta", "top.txt" }));
    });
}

TEST_F(FilePanelNavigationTest, RereadKeepsTheCursorOnItsName)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        panel.OnKey(Press(Key::End));
        // aaa.txt is appended after top.txt, yet the reread rows put it after the folders and
        // before top.txt, so the panel sorts; the cursor follows the name top.txt to its new row
        // 3.
        module.directories["/"].push_back(File("aaa.txt"));
        EXPECT_EQ(panel.OnKey(CtrlLetter('r')), 0);
        EXPECT_EQ(RowNames(panel), (Names { "alpha", "beta", "aaa.txt", "top.txt" }));
        EXPECT_EQ(CursorName(panel), "top.txt");
        // The entry under the cursor went: the cursor stays within the rows.
        module.directories["/"] = { Folder("alpha") };
        // The cursor was on row 3; with a single row left its position must drop to 0.
        panel.OnCommand(1051);
        EXPECT_EQ(panel.GetCurPos(), 0);
    });
}

// A listing that fails leaves an empty panel titled by the module; the
// panel goes on working and the next listing fills it again.
TEST_F(FilePanelNavigationTest, FailedListing)
{
    // The title joins the module's title and the directory, "fake:" with "/"; once the listing
    // fails only "fake:" is left.
    module.title = "fake:";
    WithPanel(40, 12, [&](VFilePanel& panel) {
        EXPECT_EQ(std::string(panel.GetText()), "fake:/");
        module.failListing = true;
        panel.Reread();
        EXPECT_EQ(panel.RowCount(), 0);
        EXPECT_EQ(std::string(panel.GetText()), "fake:");
        // A failed listing leaves no listing open at the module.
        EXPECT_EQ(module.openListings, 0);
        EXPECT_EQ(panel.OnKey(Press(Key::Down)), 0);
        // Down on the empty panel is still used (0), while Enter, with no entry under the cursor,
        // returns 1.
        EXPECT_EQ(panel.OnKey(Press(Key::Enter)), 1);
        EXPECT_EQ(panel.CursorEntry(), nullptr);
        module.failListing = false;
        // Clearing the flag and rereading brings back the root's three rows.
        panel.Reread();
        EXPECT_EQ(panel.RowCount(), 3);
    });
}

TEST_F(FilePanelNavigationTest, AModuleThatTakesAKeyGetsItFirst)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // With takeKeys set, the module consumes Down and the cursor stays at 0; once cleared, the
        // panel moves. keysSeen holds both presses, so the module is offered the key whether it
        // takes it or not.
        module.takeKeys = true;
        EXPECT_EQ(panel.OnKey(Press(Key::Down)), 0);
        EXPECT_EQ(panel.GetCurPos(), 0);
        module.takeKeys = false;
        panel.OnKey(Press(Key::Down));
        EXPECT_EQ(panel.GetCurPos(), 1);
        EXPECT_EQ(module.keysSeen, (std::vector<int> { Key::Down, Key::Down }));
    });
}

TEST_F(FilePanelNavigationTest, ClosingTheBaseInstance)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // Closing the base instance returns 0 and leaves the panel with no instance, rows or
        // directory, so ChangeDir then fails with -1.
        EXPECT_EQ(panel.ClosePlugin(0), 0);
        EXPECT_EQ(module.closes, 1);
        EXPECT_EQ(module.openListings, 0);
        EXPECT_EQ(panel.Instance(), nullptr);
        EXPECT_EQ(panel.RowCount(), 0);
        EXPECT_STREQ(panel.GetDirectory(), "");
        EXPECT_EQ(panel.ChangeDir("alpha", 0), -1);
    });
    // Destroying the panel afterwards does not close the module a second time.
    EXPECT_EQ(module.closes, 1) << "closed once";
}

// What a plug-in may ask of the panel that shows it.
TEST_F(FilePanelNavigationTest, PlugInAccessors)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // Down puts the cursor on row 1, beta, which the accessors report.
        panel.OnKey(Press(Key::Down));
        EXPECT_EQ(VPanelEntryCount(&panel), 3);
        EXPECT_STREQ(VPanelEntries(&panel)[1]->name, "beta");
        EXPECT_EQ(VPanelCurPos(&panel), 1);
        EXPECT_STREQ(VPanelDirectory(&panel), "/");
        EXPECT_EQ(VPanelModuleFlags(&panel), panel.Module().VGetFlags);
        EXPECT_EQ(VPanelInstance(&panel), module.Instance());
        // VPanelClosePlugin closes like ClosePlugin, and the panel then has no entries.
        EXPECT_EQ(VPanelClosePlugin(&panel), 0);
        EXPECT_EQ(VPanelEntryCount(&panel), 0);
    });
    // A null panel gives 0 entries and an empty directory.
    EXPECT_EQ(VPanelEntryCount(nullptr), 0);
    EXPECT_STREQ(VPanelDirectory(nullptr), "");
}

// A panel that can enter a level the way a module accepting a file does.
class LevelPanel : public VFilePanel {
public:
    using VFilePanel::EnterLevel;
};

class FilePanelLevelTest : public FilePanelNavigationTest {
protected:
    void SetUp() override
    {
        FilePanelNavigationTest::SetUp();
        // Both level modules list ".." and member.txt at their root and set closeAtRoot, so ".."
        // at their root leaves the level.
        for (paneltest::FakeModule* level : { &archive, &inner }) {
            level->directories["/"] = { Up(), File("member.txt") };
            level->closeAtRoot = true;
        }
        m_temp = std::make_unique<testkit::TempDir>("panel-level");
        ASSERT_FALSE(m_temp->Path().empty());
        m_temporary = m_temp->Path();
        // Module 0 removes temporary copies.
        FsModuleRegister();
        // Loading from a directory that does not exist is expected to return 0.
        ASSERT_EQ(PluginsLoad("/nonexistent", 1), 0);
    }
    void TearDown() override
    {
        PluginsFree();
        m_temp.reset();
    }

    // A temporary copy of a file, as a level above the first is opened from.
    std::string TemporaryCopy()
    {
        // Creates copy/inner.arc with a few bytes and returns its path; the tests check that both
        // the file and the directory are gone after the level is left.
        std::string directory = m_temporary + "/copy";
        std::filesystem::create_directory(directory);
        std::ofstream(directory + "/inner.arc") << "data";
        return directory + "/inner.arc";
    }

    paneltest::FakeModule archive;
    paneltest::FakeModule inner;
    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_temporary;
};

TEST_F(FilePanelLevelTest, DotDotAtAPlugInsRootLandsOnTheFileItCameFrom)
{
    WithPanel<LevelPanel>(40, 12, [&](LevelPanel& panel) {
        // archive gets a pointer to the panel showing it; End puts the cursor on top.txt, the row
        // the level is entered from.
        archive.panel = &panel;
        panel.OnKey(Press(Key::End));
        // Entering the level hands the module's listing back (openListings 0) and shows archive's
        // root rows.
        panel.EnterLevel(archive.Record(), archive.Instance(), 3, "");
        EXPECT_EQ(panel.LevelDepth(), 1);
        EXPECT_EQ(module.openListings, 0) << "the suspended module's listing went back to it";
        EXPECT_EQ(RowNames(panel), (Names { "..", "member.txt" }));

        // Enter on ".." at archive's root closes archive and returns to the module with the cursor
        // on top.txt.
        EXPECT_EQ(panel.OnKey(Press(Key::Enter)), 0);
        EXPECT_EQ(panel.LevelDepth(), 0);
        EXPECT_EQ(archive.closes, 1);
        EXPECT_EQ(archive.openListings, 0);
        EXPECT_EQ(panel.Instance(), module.Instance());
        EXPECT_EQ(CursorName(panel), "top.txt");
    });
    // In all, the base module is closed exactly once.
    EXPECT_EQ(module.closes, 1);
}

// Leaving a level that was opened from a temporary copy deletes the copy
// (nothing was written into the level) and its directory.
TEST_F(FilePanelLevelTest, LeavingANestedLevelRemovesItsTemporaryCopy)
{
    std::string copy = TemporaryCopy();
    WithPanel<LevelPanel>(40, 12, [&](LevelPanel& panel) {
        archive.panel = inner.panel = &panel;
        panel.EnterLevel(archive.Record(), archive.Instance(), 3, "");
        panel.OnKey(Press(Key::End));
        // The second level is opened from the temporary copy's path, making the depth 2.
        panel.EnterLevel(inner.Record(), inner.Instance(), 4, copy);
        EXPECT_EQ(panel.LevelDepth(), 2);
        // ClosePlugin(0) leaves only the top level and returns 1: inner is closed, the copy and
        // its directory are deleted, and archive is the instance again.
        EXPECT_EQ(panel.ClosePlugin(0), 1);
        EXPECT_EQ(panel.LevelDepth(), 1);
        EXPECT_EQ(inner.closes, 1);
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_FALSE(std::filesystem::exists(m_temporary + "/copy"));
        EXPECT_EQ(panel.Instance(), archive.Instance());
    });
}

TEST_F(FilePanelLevelTest, OpeningAnotherInstanceLeavesEveryLevel)
{
    std::string copy = TemporaryCopy();
    paneltest::FakeModule other;
    other.directories["/"] = { File("o") };
    WithPanel<LevelPanel>(40, 12, [&](LevelPanel& panel) {
        panel.EnterLevel(archive.Record(), archive.Instance(), 3, "");
        panel.EnterLevel(inner.Record(), inner.Instance(), 4, copy);
        // Opening another instance over two levels leaves all of them: inner, archive and the base
        // module are each closed once, every listing is given back and inner's copy is deleted,
        // with only other's row "o" shown.
        panel.OpenInstance(other.Record(), other.Instance());
        EXPECT_EQ(panel.LevelDepth(), 0);
        EXPECT_EQ(RowNames(panel), (Names { "o" }));
    });
    EXPECT_EQ(inner.closes, 1);
    EXPECT_EQ(archive.closes, 1);
    EXPECT_EQ(module.closes, 1);
    EXPECT_EQ(other.closes, 1);
    for (paneltest::FakeModule* m : { &module, &archive, &inner, &other })
        EXPECT_EQ(m->openListings, 0);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace
