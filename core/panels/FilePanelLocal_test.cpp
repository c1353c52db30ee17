// VFilePanel over module 0: moving through a real directory tree.
#include "fsmodule/FsModule.h"
#include "kit/TempDir.h"
#include "panels/PanelTestKit.h"
#include "res/Commands.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

using paneltest::CtrlLetter;
using paneltest::Press;
using paneltest::RowNames;
using Names = std::vector<std::string>;

// Builds a real directory tree in a temporary directory, makes it the process's working directory,
// registers the file-system module and loads plug-ins, then opens a VFilePanel on module 0, which
// starts in the working directory. The tests move through the tree with keys and compare the
// panel's directory, rows and plug-in records with what was created, including a directory whose
// name is not valid UTF-8. TearDown frees plug-ins and leaves the tree before it is removed.
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;
const std::string kBroken = "\xff\xfe"; // a name that is not UTF-8

class FilePanelLocalTest : public paneltest::FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        // An empty path means no temporary directory was made; the assertion stops SetUp before
        // any path is built from it.
        m_temp = std::make_unique<testkit::TempDir>("panel-local");
        ASSERT_FALSE(m_temp->Path().empty());
        m_root = m_temp->Path();
        // create_directories makes missing parents too, so "/alpha/inner" also creates alpha.
        for (const std::string& directory :
            Names { "/alpha/inner", "/beta", "/café", "/" + kBroken })
            std::filesystem::create_directories(m_root + directory);
        // Each file gets the single byte "x", which is why file.txt reports size 1 later.
        for (const std::string& file :
            Names { "/file.txt", "/.hidden", "/alpha/inner/y.txt", "/" + kBroken + "/in.txt" })
            std::ofstream(m_root + file) << "x";
        // The panel opens on the process's directory, so the chdir must come before OpenModule.
        ASSERT_EQ(chdir(m_root.c_str()), 0);
        FsModuleRegister();
        // Loading from a directory that does not exist is expected to succeed with 0.
        ASSERT_EQ(PluginsLoad("/nonexistent", 1), 0);
    }
    void TearDown() override
    {
        // Plug-ins are freed first; moving to "/" takes the process out of the tree that resetting
        // m_temp removes.
        PluginsFree();
        chdir("/");
        m_temp.reset();
    }

    // The panel on module 0, opened on the process's directory: the root
    // of the tree.
    template<typename Body> void WithLocalPanel(Body body)
    {
        // The recording console matches the 60 by 16 rectangle the panel is created with.
        uitest::RecordingConsole console(60, 16);
        uitest::RunDesktop([&] {
            VFilePanel panel;
            panel.Create("", VRec(0, 0, 60, 16), nullptr, 0, 0);
            // A nonzero result returns from the lambda, so neither body nor Destroy runs.
            ASSERT_EQ(panel.OpenModule(0, 0, 0), 0);
            panel.SetFocus(1);
            body(panel);
            panel.Destroy();
        });
    }

    static std::string CursorName(const VFilePanel& panel)
    {
        return panel.CursorEntry().NameText();
    }
    // Moves the cursor to the row named `name`.
    static void Seek(VFilePanel& panel, const std::string& name)
    {
        panel.OnKey(Press(Key::Home));
        while (CursorName(panel) != name && panel.GetCurPos() + 1 < panel.RowCount())
            panel.OnKey(Press(Key::Down));
        ASSERT_EQ(CursorName(panel), name);
    }

    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_root;
};

TEST_F(FilePanelLocalTest, ListsTheDirectory)
{
    WithLocalPanel([&](VFilePanel& panel) {
        EXPECT_TRUE(panel.IsLocal());
        EXPECT_EQ(panel.GetDirectory(), m_root);
        EXPECT_EQ(std::string(panel.GetText()), m_root);
        // After "..", folders come before files; .hidden is left out until showHidden is set and
        // BuildView rebuilds the rows, and then it sits among the files before file.txt.
        EXPECT_EQ(RowNames(panel), (Names { "..", "alpha", "beta", "café", kBroken, "file.txt" }));
        host.settings.showHidden = 1;
        panel.BuildView();
        EXPECT_EQ(RowNames(panel),
            (Names { "..", "alpha", "beta", "café", kBroken, ".hidden", "file.txt" }));
    });
}

// A plug-in reads the entries of a panel over module 0 as FileEntry
// records in row order, the selection and a new order included.
TEST_F(FilePanelLocalTest, PlugInsReadTheEntriesAsRecords)
{
    // Turns the records into names, adding "+" to any record whose panelFlags is nonzero; a row
    // selected with Insert shows up this way.
    auto recordNames = [](const VFilePanel& panel) {
        Names names;
        FileEntry* const* records = VPanelEntries(&panel);
        for (int i = 0; i < VPanelEntryCount(&panel); ++i)
            names.push_back(records[i]->name + std::string(records[i]->panelFlags ? "+" : ""));
        return names;
    };
    WithLocalPanel([&](VFilePanel& panel) {
        EXPECT_EQ(
            recordNames(panel), (Names { "..", "alpha", "beta", "café", kBroken, "file.txt" }));
        Seek(panel, "file.txt");
        panel.OnKey(Press(Key::Insert));
        EXPECT_EQ(recordNames(panel).back(), "file.txt+");
        // Index 5 is file.txt, holding the one byte written in SetUp; index 1 is the folder alpha.
        EXPECT_EQ(VPanelEntries(&panel)[5]->FileSize(), 1u);
        EXPECT_TRUE(VPanelEntries(&panel)[1]->attributes & kFileDirectory);
        // After reversing, ".." is still first and file.txt, still selected, still last, while the
        // folders come in the opposite order; the records follow the new order.
        panel.OnCommand(kCmdReverse);
        EXPECT_EQ(
            recordNames(panel), (Names { "..", kBroken, "café", "beta", "alpha", "file.txt+" }));
    });
}

TEST_F(FilePanelLocalTest, EnterDotDotBackspaceAndCtrlPageUp)
{
    WithLocalPanel([&](VFilePanel& panel) {
        // Enter on alpha, then on inner, row 1 of alpha's rows; host.path follows each change.
        Seek(panel, "alpha");
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(panel.GetDirectory(), m_root + "/alpha");
        EXPECT_EQ(RowNames(panel), (Names { "..", "inner" }));
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(panel.GetDirectory(), m_root + "/alpha/inner");
        EXPECT_EQ(std::string(host.path), m_root + "/alpha/inner");

        panel.OnKey(Press(Key::End));
        // From the last row, Ctrl+PgUp goes up with the cursor on the directory it left, inner;
        // Backspace does the same one level higher.
        panel.OnKey(Press(Key::PgUp, kCtrl));
        EXPECT_EQ(panel.GetDirectory(), m_root + "/alpha");
        EXPECT_EQ(CursorName(panel), "inner");
        panel.OnKey(Press(Key::Backspace));
        EXPECT_EQ(panel.GetDirectory(), m_root);
        EXPECT_EQ(CursorName(panel), "alpha");
        panel.OnKey(Press(Key::Home));
        // Enter on ".." at the top of the tree leaves it, and the cursor lands on the tree's own
        // name in its parent.
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(CursorName(panel), std::filesystem::path(m_root).filename().string());
    });
}

TEST_F(FilePanelLocalTest, CtrlBackslashGoesToTheRootWhichHasNoWayUp)
{
    WithLocalPanel([&](VFilePanel& panel) {
        // At "/" the first row is not "..", so Backspace finds no way up and returns the key (1).
        panel.OnKey(Press(Key::Backslash, kCtrl));
        EXPECT_STREQ(panel.GetDirectory(), "/");
        ASSERT_GT(panel.RowCount(), 0);
        EXPECT_STRNE(panel.Listing()[0].NameText(), "..");
        EXPECT_EQ(panel.OnKey(Press(Key::Backspace)), 1);
    });
}

// A name that is not UTF-8 shows replacement marks and still leads into
// its directory: the bytes go to the module as they are.
TEST_F(FilePanelLocalTest, ANameThatIsNotUtf8CanBeEntered)
{
    WithLocalPanel([&](VFilePanel& panel) {
        // Entering works because the name's bytes reach the module unchanged; Ctrl+R rereads the
        // same directory with the same rows, and Enter on ".." (row 0) returns with the cursor on
        // the broken name.
        Seek(panel, kBroken);
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(panel.GetDirectory(), m_root + "/" + kBroken);
        EXPECT_EQ(RowNames(panel), (Names { "..", "in.txt" }));
        EXPECT_EQ(panel.OnKey(CtrlLetter('r')), 0);
        EXPECT_EQ(RowNames(panel), (Names { "..", "in.txt" }));
        panel.OnKey(Press(Key::Enter));
        EXPECT_EQ(CursorName(panel), kBroken);
    });
}

TEST_F(FilePanelLocalTest, AMissingModuleChangesNothing)
{
    WithLocalPanel([&](VFilePanel& panel) {
        Names before = RowNames(panel);
        // Module 99 fails to open with -1, and the panel keeps the rows and directory it had.
        EXPECT_EQ(panel.OpenModule(99, 0, 0), -1);
        EXPECT_EQ(RowNames(panel), before);
        EXPECT_EQ(panel.GetDirectory(), m_root);
    });
}

} // namespace
