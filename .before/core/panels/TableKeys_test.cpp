// VTablePanel: the cursor keys over one and several panel columns.
#include "panels/PanelTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::Press;

class KeyTable : public VTablePanel {
public:
    using VTablePanel::AddRow;
    using VTablePanel::AddTextCell;
    using VTablePanel::SetLayout;

    void Place(int cursor, int top)
    {
        m_cursor = cursor;
        m_top = top;
    }
};

struct KeyCase {
    int cursor;
    int top;
    KeyEvent key;
    int used; // 0 used, 1 left to others
    int cursorAfter;
    int topAfter;
    int scrollAfter = 0;
};

constexpr uint32_t kAlt = KeyEvent::kLeftAlt;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;
constexpr uint32_t kShift = KeyEvent::kShift;

// 30 rows in two panel columns of five rows: a page is ten rows.
TEST(TableKeysTest, MoveTheCursorAndThePage)
{
    KeyEvent typedTwo = Press(Key::Pad0 + 2);
    typedTwo.ch = U'2';
    const KeyCase cases[] = {
        { 0, 0, Press(Key::Down), 0, 1, 0 },
        { 29, 20, Press(Key::Down), 0, 29, 20 },
        { 0, 0, Press(Key::Up), 0, 0, 0 },
        { 12, 5, Press(Key::Up), 0, 11, 5 },
        { 5, 5, Press(Key::Up), 0, 4, 4 },
        { 3, 0, Press(Key::End), 0, 29, 20 },
        { 29, 20, Press(Key::Home), 0, 0, 0 },
        { 0, 0, Press(Key::PgDn), 0, 9, 0 },
        { 25, 20, Press(Key::PgDn), 0, 29, 20 },
        { 15, 10, Press(Key::PgUp), 0, 6, 6 },
        { 3, 0, Press(Key::PgUp), 0, 0, 0 },
        { 2, 0, Press(Key::Right), 0, 7, 0 },
        // Past the last shown column the page moves one column on.
        { 7, 0, Press(Key::Right), 0, 12, 5 },
        { 27, 20, Press(Key::Right), 0, 29, 20 },
        { 7, 0, Press(Key::Left), 0, 2, 0 },
        // From the first shown column the page moves one column back.
        { 6, 5, Press(Key::Left), 0, 1, 0 },
        { 12, 5, Press(Key::Left), 0, 7, 5 },
        { 4, 0, Press(Key::Left), 0, 0, 0 },
        // Keypad digits without a character are cursor keys.
        { 0, 0, Press(Key::Pad0 + 2), 0, 1, 0 },
        { 0, 0, Press(Key::Pad0 + 1), 0, 29, 20 },
        { 0, 0, typedTwo, 1, 0, 0 },
        // Modified keys are someone else's; Shift with Num Lock is not.
        { 0, 0, Press(Key::Down, kCtrl), 1, 0, 0 },
        { 0, 0, Press(Key::End, kShift), 1, 0, 0 },
        { 0, 0, Press(Key::End, kShift | KeyEvent::kNumLock), 0, 29, 20 },
        { 0, 0, Press(Key::Left, kCtrl), 1, 0, 0 },
        { 0, 0, Press(Key::F1 + 4), 1, 0, 0 },
        // Alt and Shift scroll the names; at 0 Left is used up quietly.
        { 0, 0, Press(Key::Left, kAlt), 0, 0, 0, 0 },
    };
    uitest::RecordingConsole console(40, 10);
    uitest::RunDesktop([&] {
        KeyTable table;
        table.SetLayout(2, { { 0, VTablePanel::FieldKind::Text, "N" } });
        for (int i = 0; i < 30; ++i) {
            table.AddRow(0x17, false);
            table.AddTextCell(std::string(30, 'x')); // long enough to scroll
        }
        table.Create("", VRec(0, 0, 40, 10), nullptr, VWnd::kVisible, 0);
        table.Redraw();
        for (const KeyCase& c : cases) {
            table.Place(c.cursor, c.top);
            table.Redraw();
            EXPECT_EQ(table.OnKey(c.key), c.used) << std::hex << c.key.value;
            table.Redraw();
            EXPECT_EQ(table.GetCurPos(), c.cursorAfter) << std::hex << c.key.value;
            EXPECT_EQ(table.Top(), c.topAfter) << std::hex << c.key.value;
            EXPECT_EQ(table.NameScroll(), c.scrollAfter) << std::hex << c.key.value;
        }
        EXPECT_EQ(table.OnKey(Press(Key::Right, kShift)), 0);
        EXPECT_EQ(table.NameScroll(), 1);
        table.Destroy();
    });
}

TEST(TableKeysTest, AnEmptyTableKeepsTheCursorAtZero)
{
    uitest::RecordingConsole console(20, 8);
    uitest::RunDesktop([&] {
        KeyTable table;
        table.SetLayout(1, { { 0, VTablePanel::FieldKind::Text, "N" } });
        table.Create("", VRec(0, 0, 20, 8), nullptr, VWnd::kVisible, 0);
        table.Redraw();
        for (uint8_t code : { Key::End, Key::Down, Key::PgDn, Key::Right, Key::Left, Key::Up }) {
            EXPECT_EQ(table.OnKey(Press(code)), 0);
            EXPECT_EQ(table.GetCurPos(), 0) << int(code);
        }
        table.Destroy();
    });
}

} // namespace
