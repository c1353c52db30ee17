// Painting menus: the bar, framed lists with their marks and colours, a
// drop-down with a cascaded submenu, scrolling, and how a list is sized.
#include "ui/MenuTestKit.h"

#include <gtest/gtest.h>

namespace {

using menutest::MenuList;
using menutest::Press;
using menutest::Row;
using menutest::Terminal;
using uitest::RecordingConsole;

using MenuPaintTest = menutest::MenuTest;

TEST_F(MenuPaintTest, BarWithAnOpenDropDownAndCascadedSubmenu)
{
    RecordingConsole console(26, 12);
    MenuList recent;
    recent.Item(21, "~One").Item(22, "~Two");
    MenuList file;
    file.Item(11, "~Open\tF3")
        .Separator()
        .Submenu(12, "~Recent", recent)
        .Item(13, "~Hidden", VMenu::kItemChecked)
        .Item(14, "~Quit", VMenu::kItemDisabled);
    MenuList bar;
    bar.Submenu(1, "~File", file).Separator().Item(2, "~Help");
    OnDesktop([&] {
        VMenu menu;
        // CreateFromList returns 0 once the menu is built; ASSERT ends the lambda early if it does
        // not.
        ASSERT_EQ(menu.CreateFromList(bar.Get(), VRec(0, 0, 26, 1), nullptr, VWnd::kVisible, 0), 0);
        menu.SetFocus(1);
        menu.OnKey(Press(Key::Enter));
        VMenu* dropDown = menu.FindItem(1)->submenu.get();
        // Down passes over the separator from "~Open" to "~Recent", and Right opens that item's
        // cascade beside the drop-down.
        dropDown->OnKey(Press(Key::Down));
        dropDown->OnKey(Press(Key::Right));
        EXPECT_EQ(VDesktop::GetFocus(), dropDown->FindItem(12)->submenu.get());
        // The text and attributes checked below are taken here, while all three menus are still
        // open.
        Snapshot();
    });
    EXPECT_EQ(text,
        "  File  | Help            \n"
        ".┌──────────┐.............\n"
        ".│ Open  F3 │.............\n"
        ".├──────────┤┌──────┐.....\n"
        ".│ Recent  ►││ One  │.....\n"
        ".│√Hidden   ││ Two  │.....\n"
        ".│ Quit     │└──────┘.....\n"
        ".└──────────┘.............\n"
        "..........................\n"
        "..........................\n"
        "..........................\n"
        "..........................\n");
    // The open bar item keeps the cursor colours; hot keys are marked.
    EXPECT_EQ(AttrsAt(0, 0, 12), "3f 0f 0e 0f 0f 0f 0f 3f 3f 3f 3e 3f");
    // The current item of the drop-down, and a disabled item.
    EXPECT_EQ(AttrsAt(4, 1, 12), "3f 0f 0e 0f 0f 0f 0f 0f 0f 0f 0f 3f");
    // On the disabled "~Quit" row the text is in 37, but its hot key stays in 3e and the frame
    // columns in 3f.
    EXPECT_EQ(AttrsAt(6, 1, 12), "3f 37 3e 37 37 37 37 37 37 37 37 3f");
    // The cascade's first item, "~One", is current: six cursor-coloured columns from column 14,
    // with its hot key in 0e.
    EXPECT_EQ(AttrsAt(4, 13, 8), "3f 0f 0e 0f 0f 0f 0f 3f");
}

TEST_F(MenuPaintTest, BarEndsWithTheFirstItemThatDoesNotFit)
{
    RecordingConsole console(12, 3);
    MenuList bar;
    bar.Item(1, "~Left").Item(2, "~Right");
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(bar.Get(), VRec(0, 0, 12, 1), nullptr, VWnd::kVisible, 0);
        menu.SetFocus(1);
        Snapshot();
    });
    // "~Right" would run past column 12, so it is left out whole rather than cut.
    EXPECT_EQ(Row(text, 0), "  Left      ");
    EXPECT_EQ(AttrsAt(0, 0, 9), "3f 0f 0e 0f 0f 0f 0f 3f 3f");
}

// 30 items on 25 rows: 21 rows high, 19 items shown, marks in the last
// column while items are hidden above or below.
TEST_F(MenuPaintTest, LongPopUpIsCutAndScrollsToTheCurrentItem)
{
    RecordingConsole console(40, 25);
    MenuList items;
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i)
        names.push_back((i < 10 ? "Item 0" : "Item ") + std::to_string(i));
    for (int i = 0; i < 30; ++i)
        items.Item(static_cast<uint32_t>(i + 1), names[i].c_str());
    struct Case {
        int current;
        const char* firstRow;
        const char* lastRow;
    };
    const Case cases[] = {
        { 0, "│ Item 01          │", "│ Item 19          ↓" },
        { 25, "│ Item 08          ↑", "│ Item 26          ↓" },
        { 29, "│ Item 12          ↑", "│ Item 30          │" },
        { 11, "│ Item 12          ↑", "│ Item 30          │" },
    };
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(-1, -1, 20, 0), nullptr, 0x810, 0);
        VRec rect;
        menu.GetRect(&rect);
        // Centred: x 10 = (40 - 20) / 2 and y 2 = (25 - 21) / 2; 21 rows leave 19 item rows inside
        // the frame.
        EXPECT_EQ(rect, VRec(10, 2, 20, 21));
        menu.SetFocus(1);
        for (const Case& c : cases) {
            menu.SetCurrent(c.current);
            Snapshot();
            // Columns 10 to 29 of screen rows 3 and 21 are the first and last item rows; the table
            // shows it scrolls only as far as needed, so current 25 brings item 26 to the bottom,
            // and current 11 after 29 is already in view, so 12 to 30 stay.
            EXPECT_EQ(menutest::Cut(Row(text, 3), 10, 20), c.firstRow) << c.current;
            EXPECT_EQ(menutest::Cut(Row(text, 21), 10, 20), c.lastRow) << c.current;
        }
    });
}

TEST_F(MenuPaintTest, FramedListsAreSizedToTheirTextsAndCentred)
{
    RecordingConsole console(40, 20);
    struct Case {
        VRec given;
        VRec made;
    };
    // The longest text takes 14 columns: its tilde and tab count.
    const Case cases[] = {
        { VRec(-1, -1, 10, 0), VRec(11, 8, 18, 4) },
        { VRec(3, -1, 30, 1), VRec(3, 8, 30, 4) },
        { VRec(-1, 2, 5, 7), VRec(11, 2, 18, 7) },
        { VRec(0, 0, 0, 40), VRec(0, 0, 18, 16) },
    };
    MenuList items;
    items.Item(1, "~Copy\tShift+F5").Item(2, "日本語\tx");
    OnDesktop([&] {
        for (const Case& c : cases) {
            VMenu menu;
            menu.CreateFromList(items.Get(), c.given, nullptr, VMenu::kVertical, 0);
            VRec rect;
            menu.GetRect(&rect);
            // The width grows to 18 for the 14-column text when given 10, 5 or 0 and keeps 30; a
            // height of 0 or 1 becomes 4 (two items and the frame), 7 stays and 40 is cut to 16;
            // -1 centres, giving x 11 = (40 - 18) / 2 and y 8 = (20 - 4) / 2.
            EXPECT_EQ(rect, c.made) << c.given.x << "," << c.given.y;
            EXPECT_EQ(menu.GetFlags(), 0x1810u);
        }
    });
}

TEST_F(MenuPaintTest, WideTextsAndKeyNamesStayInsideTheFrame)
{
    RecordingConsole console(20, 8);
    MenuList items("Ab");
    items.Item(1, "~日本語\tCtrl+Q");
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        menu.SetFocus(1);
        // Narrower than its texts need: the key name keeps its place at
        // the right and the text gives way.
        menu.Move(VRec(0, 0, 12, 3));
        Snapshot();
    });
    EXPECT_EQ(menutest::Cut(Row(text, 0), 0, 12), "┌─── Ab ───┐");
    EXPECT_EQ(menutest::Cut(Row(text, 1), 0, 11), "│ 日Ctrl+Q │");
}

} // namespace
