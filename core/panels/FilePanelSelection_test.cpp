// VFilePanel: selecting rows with Insert, Shift+Up/Down and the keypad's
// "*", and how a selection is shown.
#include "panels/PanelTestKit.h"
#include "res/Commands.h"

#include <gtest/gtest.h>

namespace {

using paneltest::FakeFile;
using paneltest::File;
using paneltest::FilePanelTest;
using paneltest::Folder;
using paneltest::Press;
using paneltest::Up;

constexpr uint32_t kShift = KeyEvent::kShift;

class FilePanelSelectionTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        module.directories["/d"]
            = { Up(), Folder("sub"), File("a", 100), File("b", 2000), File("c", 30000) };
        module.current = "/d";
    }

    // "+" for each selected row, "-" for the others; the entries' own
    // selection bits must agree with the rows'.
    static std::string Marks(const VFilePanel& panel)
    {
        std::string marks;
        for (int row = 0; row < panel.RowCount(); ++row) {
            bool entry = panel.Listing()[row].PanelFlags() & kFileSelected;
            EXPECT_EQ(entry, panel.IsRowSelected(row)) << "row " << row;
            marks += panel.IsRowSelected(row) ? '+' : '-';
        }
        return marks;
    }
};

TEST_F(FilePanelSelectionTest, InsertTogglesAndMovesDown)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        EXPECT_EQ(panel.OnKey(Press(Key::Insert)), 0);
        EXPECT_EQ(Marks(panel), "-----") << ".. is never selected";
        EXPECT_EQ(panel.GetCurPos(), 1);
        panel.OnKey(Press(Key::Insert));
        panel.OnKey(Press(Key::Pad0)); // keypad 0 without a character
        EXPECT_EQ(Marks(panel), "-++--");
        panel.OnKey(Press(Key::End));
        panel.OnKey(Press(Key::Insert));
        EXPECT_EQ(panel.GetCurPos(), 4) << "the last row stays";
        panel.OnKey(Press(Key::Insert));
        EXPECT_EQ(Marks(panel), "-++--");
        EXPECT_EQ(panel.OnKey(Press(Key::Insert, KeyEvent::kLeftCtrl)), 1);
    });
}

TEST_F(FilePanelSelectionTest, ShiftUpAndDown)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        EXPECT_EQ(panel.OnKey(Press(Key::Up, kShift)), 0);
        EXPECT_EQ(panel.GetCurPos(), 0) << "nothing on the first row";
        panel.OnKey(Press(Key::Down, kShift));
        EXPECT_EQ(Marks(panel), "-----");
        EXPECT_EQ(panel.GetCurPos(), 1);
        panel.OnKey(Press(Key::Down, kShift));
        panel.OnKey(Press(Key::Down, kShift));
        EXPECT_EQ(Marks(panel), "-++--");
        panel.OnKey(Press(Key::Up, kShift));
        EXPECT_EQ(Marks(panel), "-+++-");
        EXPECT_EQ(panel.GetCurPos(), 2);
        panel.OnKey(Press(Key::End));
        panel.OnKey(Press(Key::Down, kShift));
        EXPECT_EQ(Marks(panel), "-+++-") << "nothing on the last row";
    });
}

// "*" turns round every row but ".."; directories only with "SelectFolders".
TEST_F(FilePanelSelectionTest, KeypadStarInverts)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        panel.OnKey(Press(Key::End));
        panel.OnKey(Press(Key::Insert));
        EXPECT_EQ(panel.OnKey(Press(Key::PadMultiply)), 0);
        EXPECT_EQ(Marks(panel), "--++-");
        host.settings.selectFolders = 1;
        panel.OnKey(Press(Key::PadMultiply));
        EXPECT_EQ(Marks(panel), "-+--+");
    });
}

// The selection's size and count on the separator line, and the colours
// of selected rows.
TEST_F(FilePanelSelectionTest, SelectionLine)
{
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // Rows from screen row 2: .., sub, a, b, c. Select a and c.
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Insert));
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Insert));
        EXPECT_EQ(uitest::Row(Picture(), 9), "║────────30,100 in 2 selected──────────║");
        EXPECT_EQ(At(9, 9).attr, 0x23);
        EXPECT_EQ(At(1, 4).attr, 0x22) << "a selected row";
        EXPECT_EQ(At(1, 5).attr, 0x17);
        EXPECT_EQ(At(1, 6).attr, 0x23) << "the cursor on a selected row";
        EXPECT_EQ(uitest::Row(Picture(), 11), "╚══════32,100 in 1 dirs, 3 files═══════╝");
    });
}

// Ctrl+R, and the re-read after every operation, keep the selection of the
// names still there, hidden ones too; another directory starts without one.
TEST_F(FilePanelSelectionTest, ARereadKeepsTheSelectionOfTheNamesStillThere)
{
    host.settings.showHidden = 1;
    WithPanel(40, 12, [&](VFilePanel& panel) {
        // Rows: .., sub, a, b, c.
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Insert));
        panel.OnKey(Press(Key::Insert));
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Insert));
        ASSERT_EQ(Marks(panel), "-++-+");
        module.directories["/d"] = { Up(), Folder("sub"), File("b"), File("c"), File("new") };
        panel.OnKey(Press(Key::LetterA + ('r' - 'a'), KeyEvent::kLeftCtrl));
        EXPECT_EQ(Marks(panel), "-+-+-") << "a has gone; new is not selected";

        FakeFile hidden = File(".h");
        hidden.attributes |= kFileHidden;
        module.directories["/d"].push_back(hidden);
        module.directories["/e"] = { Up(), File("c") };
        panel.ChangeDir("/e", 0);
        EXPECT_EQ(Marks(panel), "--") << "the same name elsewhere";
        panel.ChangeDir("/d", 0);
        // Rows: .., sub, .h, b, c, new.
        EXPECT_EQ(Marks(panel), "------") << "coming back starts afresh";

        panel.OnKey(Press(Key::Home));
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Down));
        panel.OnKey(Press(Key::Insert));
        host.settings.showHidden = 0;
        panel.OnCommand(kCmdReread);
        host.settings.showHidden = 1;
        panel.BuildView();
        EXPECT_EQ(Marks(panel), "--+---") << "a hidden entry keeps its selection too";
    });
}

} // namespace
