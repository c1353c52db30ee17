// VFilePanel over module 0: Enter on files (programs, associations,
// documents), and viewing and editing local files.
#include "panels/OperationsTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::DialogScript;
using paneltest::FKey;
using Strings = std::vector<std::string>;

constexpr uint32_t kShift = KeyEvent::kShift;

class FilePanelRunTest : public paneltest::LocalPanelsTest {
protected:
    void MakeProgram(const std::string& name, const std::string& start, mode_t mode = 0755)
    {
        MakeFile(name, start);
        chmod(Path(name).c_str(), mode);
    }
};

// A program runs as ./name; a file associated with a command runs it;
// anything else is handed over by its name, quoted for the shell.
TEST_F(FilePanelRunTest, EnterRunsAFileTheWayItsKindWants)
{
    MakeProgram("left/tool", "#!/bin/sh\n");
    MakeProgram("left/my tool",
        "\x7f"
        "ELF....");
    MakeProgram("left/not a program", "echo\n");
    MakeFile("left/notes.TXT");
    MakeFile("left/photo $1.jpg");
    host.settings.fileAssoc = { { "*.TXT", "less %f" } };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        for (const char* name :
            { "tool", "my tool", "not a program", "notes.TXT", "photo $1.jpg" }) {
            Seek(left, name);
            EXPECT_EQ(left.OnKey(uitest::Press(Key::Enter)), 0) << name;
        }
    });
    EXPECT_EQ(host.ran,
        (Strings { "./tool", "\"./my tool\"", "\"not a program\"", "less %f", "'photo $1.jpg'" }));
}

// Without an opener a document that no association covers is not handed
// to the shell: a message says so and how to add an association.
TEST_F(FilePanelRunTest, WithoutAnOpenerADocumentRunsNothingAndSaysHowToOpenIt)
{
    RemoveOpener();
    MakeProgram("left/tool", "#!/bin/sh\n");
    MakeProgram("left/not a program", "echo\n");
    MakeFile("left/notes.TXT");
    MakeFile("left/photo.jpg");
    host.settings.fileAssoc = { { "*.TXT", "less %f" } };
    script.replies = { DialogScript::Enter(), DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        for (const char* name : { "tool", "not a program", "notes.TXT", "photo.jpg" }) {
            Seek(left, name);
            EXPECT_EQ(left.OnKey(uitest::Press(Key::Enter)), 0) << name;
        }
    });
    EXPECT_EQ(host.ran, (Strings { "./tool", "less %f" }));
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].title, "not a program");
    EXPECT_EQ(script.seen[1].title, "photo.jpg");
    for (const char* words : { "xdg-open", "[Associations]", "FileMask0" })
        EXPECT_NE(script.seen[1].texts.find(words), std::string::npos) << words;
}

// Enter with text on the command line is the command line's; Ctrl+PgDn
// only enters, it never runs.
TEST_F(FilePanelRunTest, EnterRunsNothingWhereItIsNotAskedTo)
{
    MakeProgram("left/tool", "#!/bin/sh\n");
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "tool");
        host.text = "ls";
        EXPECT_EQ(left.OnKey(uitest::Press(Key::Enter)), 1);
        host.text.clear();
        EXPECT_EQ(left.OnKey(uitest::Press(Key::PgDn, KeyEvent::kLeftCtrl)), 0);
        EXPECT_EQ(left.OnKey(uitest::Press(Key::Enter, kShift)), 0);
    });
    EXPECT_TRUE(host.ran.empty());
}

// F3 and F4: the view or edit association of the name, else the built-in
// viewer or editor on the full path; never on a directory.
TEST_F(FilePanelRunTest, ViewAndEditThroughTheirAssociationsOrTheBuiltInOnes)
{
    MakeFile("left/a.c");
    MakeFile("left/b.md");
    MakeDir("left/dir");
    host.settings.viewAssoc = { { "*.MD", "glow %f" } };
    host.settings.editAssoc = { { "*.C", "vi %f" } };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.c");
        left.OnKey(FKey(3));
        left.OnKey(FKey(4));
        Seek(left, "b.md");
        left.OnKey(FKey(3));
        left.OnKey(FKey(4));
        Seek(left, "dir");
        left.OnKey(FKey(4));
    });
    EXPECT_EQ(host.ran, (Strings { "vi %f", "glow %f" }));
    EXPECT_EQ(host.viewed, (Strings { Path("left/a.c") }));
    EXPECT_EQ(host.edited, (Strings { Path("left/b.md") }));
}

// Shift+F4 edits a file given by name, which may be new; the cursor then
// goes to it. Shift+F3 views one.
TEST_F(FilePanelRunTest, ShiftF3AndShiftF4AskForTheName)
{
    MakeFile("left/a.txt");
    script.replies = { DialogScript::Field("new.txt"), DialogScript::Enter() };
    host.onEdit = [&](const char* file) {
        std::ofstream(file) << "written";
        return 2;
    };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.txt");
        left.OnKey(FKey(4, kShift));
        EXPECT_EQ(CursorName(left), "new.txt");
        left.OnKey(FKey(3, kShift));
    });
    EXPECT_EQ(host.edited, (Strings { Path("left/new.txt") }));
    EXPECT_EQ(host.viewed, (Strings { Path("left/new.txt") }));
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].texts, "Edit the file:|a.txt|~OK|~Cancel");
    EXPECT_EQ(script.seen[1].texts, "View the file:|new.txt|~OK|~Cancel");
}

// Without a viewer the user is told so, and nothing else happens.
TEST_F(FilePanelRunTest, WithoutAViewerAMessageSaysSo)
{
    MakeFile("left/a.txt");
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        PanelHost::Set(nullptr);
        Seek(left, "a.txt");
        left.OnKey(FKey(3));
        PanelHost::Set(&host);
    });
    EXPECT_EQ(script.seen.size(), 1u);
}

} // namespace
