// VFilePanel: quick search, selection like the cursor's row, names put on
// the command line, and the function keys that reach the panel's
// commands.
#include "panels/PanelTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::CtrlLetter;
using paneltest::File;
using paneltest::FilePanelTest;
using paneltest::FKey;
using paneltest::Folder;
using paneltest::Press;
using paneltest::Up;

// Drives a VFilePanel over a fake module that lists "/d" with hidden names shown. Key events go to
// OnKey, and the tests read back the cursor's row name, the selection of each row, the information
// line drawn in the frame, and the command line's text and cursor kept by the host. OnKey returns
// 0 for a key the panel used and 1 for one it left to the command line, so most checks pair that
// result with a visible effect. Seek reaches a row by Home and Down presses, the way a user would.
constexpr uint32_t kAlt = KeyEvent::kLeftAlt;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;
constexpr uint32_t kShift = KeyEvent::kShift;

class FilePanelKeysTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        // The rows the tests index by position follow from this listing with showHidden set: nine
        // of them, so every Marks string in these tests has nine characters.
        module.directories["/d"] = { Up(), Folder("docs"), File("alpha.txt"), File("beta.c"),
            File("Bravo.txt"), File("café"), File("beta.h"), File(".hidden"), File(".profile") };
        module.current = "/d";
        // Set in SetUp, before any panel is built, so .hidden and .profile are in the first
        // listing; the row counts below depend on it.
        host.settings.showHidden = 1;
    }

    static std::string CursorName(const VFilePanel& panel)
    {
        return panel.CursorEntry().NameText();
    }
    // One character per row in row order, '+' for a selected row and '-' otherwise; "----+--+-"
    // means rows 4 and 7, alpha.txt and Bravo.txt, are selected.
    static std::string Marks(const VFilePanel& panel)
    {
        std::string marks;
        for (int row = 0; row < panel.RowCount(); ++row)
            marks += panel.IsRowSelected(row) ? '+' : '-';
        return marks;
    }
    // The information line inside the frame, without the blanks at its end.
    std::string InfoLine() const
    {
        std::string line = Cells(1, 14, 38);
        // When the stretch is all blanks, find_last_not_of gives npos and npos + 1 wraps to 0, so
        // the result is an empty string.
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    // Steps Down from Home until the name is under the cursor or the last row is reached, so a
    // name not in the listing stops on the last row and fails the assertion instead of looping; a
    // fatal gtest assertion in a helper returns only from Seek.
    static void Seek(VFilePanel& panel, const std::string& name)
    {
        panel.OnKey(Press(Key::Home));
        while (CursorName(panel) != name && panel.GetCurPos() + 1 < panel.RowCount())
            panel.OnKey(Press(Key::Down));
        ASSERT_EQ(CursorName(panel), name);
    }
};

// Rows: .., docs, .hidden, .profile, alpha.txt, beta.c, beta.h, Bravo.txt,
// café.
TEST_F(FilePanelKeysTest, AltWithALetterStartsAQuickSearchThatTypingNarrows)
{
    // Alt+b jumps to the first row starting with b, beta.c (row 5); adding R gives the pattern
    // "bR", which Bravo.txt starts with when case is ignored. A letter that matches nothing is
    // still used (0) but leaves the pattern as it was; each Backspace drops one letter, and
    // dropping the last ends the search, after which the information line shows the cursor's name
    // again.
    WithPanel(40, 16, [&](VFilePanel& panel) {
        EXPECT_EQ(panel.OnKey(uitest::Typed('b', kAlt)), 0);
        EXPECT_EQ(CursorName(panel), "beta.c");
        EXPECT_EQ(panel.OnKey(uitest::Typed('R')), 0);
        EXPECT_EQ(CursorName(panel), "Bravo.txt") << "case does not matter";
        EXPECT_EQ(InfoLine(), "Search: bR");
        EXPECT_EQ(panel.OnKey(uitest::Typed('x')), 0) << "no name goes on like that";
        EXPECT_EQ(InfoLine(), "Search: bR");
        EXPECT_EQ(panel.OnKey(Press(Key::Backspace)), 0);
        EXPECT_EQ(InfoLine(), "Search: b");
        panel.OnKey(Press(Key::Backspace));
        EXPECT_EQ(InfoLine().substr(0, 9), "Bravo.txt") << "the search ended";
        // With no search running, a plain letter returns 1.
        EXPECT_EQ(panel.OnKey(uitest::Typed('a')), 1) << "plain typing is the command line's";
    });
}

TEST_F(FilePanelKeysTest, AnyOtherKeyEndsTheSearchAndActsAsItself)
{
    WithPanel(40, 16, [&](VFilePanel& panel) {
        panel.OnKey(uitest::Typed(U'c', kAlt));
        panel.OnKey(uitest::Typed(U'A'));
        panel.OnKey(uitest::Typed(U'F'));
        // A letter that matches nothing is not added to the pattern, so the "cAFÉ" below shows
        // that the upper-case É matched the é of café.
        panel.OnKey(uitest::Typed(U'É'));
        EXPECT_EQ(InfoLine(), "Search: cAFÉ");
        panel.OnKey(Press(Key::Shift, kShift));
        EXPECT_EQ(InfoLine(), "Search: cAFÉ") << "a bare modifier keeps it";
        // Up ends the search and acts as itself, moving from café (row 8) to Bravo.txt (row 7) and
        // returning 0.
        EXPECT_EQ(panel.OnKey(Press(Key::Up)), 0);
        EXPECT_EQ(CursorName(panel), "Bravo.txt");
        EXPECT_EQ(InfoLine().substr(0, 9), "Bravo.txt");
    });
}

TEST_F(FilePanelKeysTest, AltWithALetterNoNameStartsWithGoesOn)
{
    WithPanel(40, 16, [&](VFilePanel& panel) {
        // End puts the cursor on café, the last row; Alt+z matches no name, so the key is returned
        // (1), the cursor stays, and no search begins, which is why q also goes to the command
        // line.
        panel.OnKey(Press(Key::End));
        EXPECT_EQ(panel.OnKey(uitest::Typed('z', kAlt)), 1);
        EXPECT_EQ(CursorName(panel), "café");
        EXPECT_EQ(panel.OnKey(uitest::Typed('q')), 1) << "no search runs";
    });
}

// Ctrl: the cursor row's extension; Alt: its name without it (names
// beginning with "." all go together); Ctrl+Shift: its colour. Minus
// unselects the same way.
TEST_F(FilePanelKeysTest, GrayPlusAndMinusWithModifiersSelectLikeTheCursorsRow)
{
    // The patterns are upper case, yet the checks below count beta.c and beta.h as highlighted, so
    // the pattern match ignores case.
    host.settings.highlights = { { "*.C,*.H", 0x4e, {}, 0 } };
    for (uint8_t& condition : host.settings.highlights[0].conditions)
        condition = HighlightEntry::Either;
    WithPanel(40, 16, [&](VFilePanel& panel) {
        Seek(panel, "alpha.txt");
        // Ctrl on alpha.txt selects every file with its extension, txt: alpha.txt (row 4) and
        // Bravo.txt (row 7); the minus that follows clears them before the next case.
        EXPECT_EQ(panel.OnKey(Press(Key::PadPlus, kCtrl)), 0);
        EXPECT_EQ(Marks(panel), "----+--+-");
        panel.OnKey(Press(Key::PadMinus, kCtrl));
        Seek(panel, "beta.c");
        // Alt on beta.c selects by the name before the extension, beta: beta.c and beta.h (rows 5
        // and 6).
        panel.OnKey(Press(Key::PadPlus, KeyEvent::kLeftAlt));
        EXPECT_EQ(Marks(panel), "-----++--");
        Seek(panel, ".hidden");
        // On .hidden, Alt takes both dot names (rows 2 and 3) and keeps the beta pair selected
        // before.
        panel.OnKey(Press(Key::PadPlus, KeyEvent::kLeftAlt));
        EXPECT_EQ(Marks(panel), "--++-++--");
        panel.OnKey(Press(Key::PadMinus, KeyEvent::kLeftAlt));
        Seek(panel, "beta.h");
        // Ctrl+Shift minus on beta.h clears every row with beta.h's highlight colour, the beta
        // pair; plus then brings the same pair back.
        panel.OnKey(Press(Key::PadMinus, kCtrl | kShift));
        EXPECT_EQ(Marks(panel), "---------");
        panel.OnKey(Press(Key::PadPlus, kCtrl | kShift));
        EXPECT_EQ(Marks(panel), "-----++--") << "the highlighted ones";
        Seek(panel, "café");
        // On café, which has no extension, Ctrl selects the names without one; the dot names count
        // among them, and docs does not because folders are left out.
        panel.OnKey(Press(Key::PadPlus, kCtrl));
        EXPECT_EQ(Marks(panel), "--++-++-+") << "without extension: café and dot names";
        host.settings.selectFolders = 1;
        // With selectFolders set, docs (row 1) joins the selection; ".." stays unselected.
        panel.OnKey(Press(Key::PadPlus, kCtrl));
        EXPECT_EQ(Marks(panel), "-+++-++-+") << "folders too; \"..\" never";
    });
}

TEST_F(FilePanelKeysTest, GraySignsTypeWhileTheCommandLineHoldsText)
{
    WithPanel(40, 16, [&](VFilePanel& panel) {
        // While the command line holds any text, both gray keys return 1 and no row gets selected.
        host.text = "a";
        EXPECT_EQ(panel.OnKey(Press(Key::PadMultiply)), 1);
        EXPECT_EQ(panel.OnKey(Press(Key::PadPlus, kCtrl)), 1);
        EXPECT_EQ(Marks(panel), "---------");
    });
}

TEST_F(FilePanelKeysTest, ArrowsEditTheCommandLineWhileItHoldsText)
{
    // Each case sets the command line, presses a key on beta.h and checks the result and whether
    // the cursor moved; plain Left and Right go to the command line only while it holds text.
    struct Case {
        const char* text;
        uint8_t code;
        uint32_t mods;
        int result; // 1: left to the command line
        bool moves;
    };
    const Case cases[] = {
        { "ls", Key::Left, 0, 1, false },
        { "ls", Key::Right, 0, 1, false },
        { "", Key::Right, 0, 0, true },
        { "", Key::Left, 0, 0, true },
        // Other arrows and modified ones stay the panel's.
        { "ls", Key::Down, 0, 0, true },
        { "ls", Key::Right, kShift, 0, false },
    };
    WithPanel(40, 16, [&](VFilePanel& panel) {
        for (const Case& c : cases) {
            // All cases share one panel, so the trace labels each failure with the case's text and
            // key code.
            SCOPED_TRACE(std::string("\"") + c.text + "\" key " + std::to_string(c.code));
            host.text = c.text;
            // Every case starts again on beta.h (row 6), in the middle of the listing, so a move
            // in either direction can show.
            Seek(panel, "beta.h");
            int before = panel.GetCurPos();
            EXPECT_EQ(panel.OnKey(Press(c.code, c.mods)), c.result);
            EXPECT_EQ(panel.GetCurPos() != before, c.moves);
        }
    });
}

// Ctrl+Enter and Ctrl+J put the name at the command line's cursor, Ctrl+F
// the full path; each is quoted when the shell would read it otherwise.
TEST_F(FilePanelKeysTest, NamesGoOnTheCommandLineQuotedForTheShell)
{
    // The directory's own name holds a space, so its full path needs quoting as well as "a b".
    module.directories["/my dir"] = { Up(), File("a b"), File("$x"), File("plain") };
    module.current = "/my dir";
    WithPanel(40, 16, [&](VFilePanel& panel) {
        host.text = "cat  | less";
        // Position 4 is between the two blanks of "cat  | less". The name goes in quoted and
        // followed by a blank, six characters, so the text becomes "cat \"a b\"  | less" and the
        // cursor 4 + 6 = 10.
        host.cursor = 4;
        Seek(panel, "a b");
        panel.OnKey(Press(Key::Enter, kCtrl));
        EXPECT_EQ(host.text, "cat \"a b\"  | less");
        EXPECT_EQ(host.cursor, 10);
        Seek(panel, "$x");
        // "$x" gets single quotes, which stop the shell from expanding $, and is inserted at
        // position 10 the same way.
        panel.OnKey(CtrlLetter('j'));
        EXPECT_EQ(host.text, "cat \"a b\" '$x'  | less");
        host.text = "";
        host.cursor = 0;
        Seek(panel, "plain");
        // Ctrl+F puts the quoted full path and a blank into the empty line, leaving the cursor at
        // its end, where ".." then goes unquoted.
        panel.OnKey(CtrlLetter('f'));
        EXPECT_EQ(host.text, "\"/my dir/plain\" ");
        Seek(panel, "..");
        panel.OnKey(CtrlLetter('j'));
        EXPECT_EQ(host.text, "\"/my dir/plain\" .. ");
    });
}

// F3 on a directory counts its size, through the module for a directory
// that is not local; the panel then shows it.
TEST_F(FilePanelKeysTest, F3OnADirectoryCountsItsSize)
{
    // docs holds 1000 bytes directly and 234 in "more", so the count is 1000 + 234 = 1234.
    module.directories["/d/docs"] = { Up(), File("one", 1000), Folder("more") };
    module.directories["/d/docs/more"] = { Up(), File("two", 234) };
    host.settings.pauseAfterCalc = 0;
    WithPanel(40, 16, [&](VFilePanel& panel) {
        Seek(panel, "docs");
        EXPECT_EQ(panel.OnKey(FKey(3)), 0);
        EXPECT_EQ(panel.CursorEntry().FileSize(), 1234u);
        EXPECT_EQ(module.current, "/d") << "the module was left where it was";
        EXPECT_EQ(module.openListings, 1);
        EXPECT_EQ(CursorName(panel), "docs");
    });
    // The count went down into docs and more and came up twice, which leaves the module in "/d"
    // with only the panel's own listing open, as checked inside the body.
    EXPECT_EQ(module.directoryCalls, (std::vector<std::string> { "docs", "more", "..", ".." }));
}

// The operation keys on a module that offers none of the operations and
// shows no local directory: used, and nothing happens.
TEST_F(FilePanelKeysTest, FunctionKeysOfAModuleWithoutOperationsDoNothing)
{
    // Every key in the list, Ctrl+A included, is used (0), yet all nine rows and the cursor stay
    // as they were.
    WithPanel(40, 16, [&](VFilePanel& panel) {
        Seek(panel, "alpha.txt");
        for (KeyEvent key : { FKey(3), FKey(4), FKey(5), FKey(6), FKey(7), FKey(8), FKey(5, kShift),
                 FKey(6, kShift), FKey(3, kShift), FKey(4, kShift), CtrlLetter('a') })
            EXPECT_EQ(panel.OnKey(key), 0);
        EXPECT_EQ(paneltest::RowNames(panel).size(), 9u);
        EXPECT_EQ(CursorName(panel), "alpha.txt");
    });
}

} // namespace
