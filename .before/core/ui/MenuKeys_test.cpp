// Menu keys: moving between items, hot keys, opening and closing submenus,
// and the values that choices return through DoModal or send as commands.
#include "ui/MenuTestKit.h"

#include <gtest/gtest.h>

namespace {

using menutest::MenuList;
using menutest::Press;
using menutest::Terminal;
using menutest::Typed;
using uitest::KeyValue;
using uitest::RecordingConsole;
using uitest::TestWindow;

// A list from a pattern: "s" a selectable item, "-" a separator, "d" a
// disabled item; item i has the value i + 1.
MenuList& Pattern(MenuList& list, std::string_view pattern)
{
    // Item i gets the value i + 1, so "s-d" gives values 1, 2 and 3 with the flags 0, separator
    // and disabled; any character other than '-' or 'd' makes a plain selectable item.
    for (size_t i = 0; i < pattern.size(); ++i) {
        uint32_t flags = pattern[i] == '-' ? VMenu::kItemSeparator
            : pattern[i] == 'd'            ? VMenu::kItemDisabled
                                           : 0;
        list.Item(static_cast<uint32_t>(i + 1), "Item", flags);
    }
    return list;
}

class MenuKeysTest : public menutest::MenuTest {
protected:
    RecordingConsole console { 40, 20 };
};

// One key press in a pop-up built by Pattern; `from` and `to` are zero-based item indices before
// and after the key, and only the "--" and "dd" cases end on an item that cannot be chosen,
// because the cursor stays where it was.
struct MoveCase {
    const char* pattern;
    int height; // 0: as high as the items need
    int from;
    uint8_t key;
    int to;
};

// Rows 3 with "height 5": six items do not fit.
const MoveCase kMoveCases[] = {
    { "sss", 0, 0, Key::Up, 2 },
    { "sss", 0, 2, Key::Down, 0 },
    { "s-s", 0, 0, Key::Down, 2 },
    { "sds", 0, 2, Key::Up, 0 },
    { "sds", 0, 2, Key::Pad0 + 8, 0 },
    { "-ss-", 0, 2, Key::Home, 1 },
    { "-ss-", 0, 1, Key::End, 2 },
    { "--", 0, 0, Key::Down, 0 },
    { "dd", 0, 0, Key::Up, 0 },
    { "ssssss", 5, 0, Key::Up, 0 },
    { "ssssss", 5, 5, Key::Down, 5 },
    { "ssssss", 5, 0, Key::PgDn, 3 },
    { "ssssss", 5, 4, Key::PgDn, 5 },
    { "ssssss", 5, 5, Key::PgUp, 2 },
    { "ssssss", 5, 1, Key::Pad0 + 9, 0 },
    { "sss-ss", 5, 0, Key::PgDn, 4 },
    { "-sssss", 5, 3, Key::PgUp, 1 },
    { "ss-s", 0, 1, Key::Right, 3 },
    { "ss-s", 0, 3, Key::Right, 3 },
    { "ss-s", 0, 3, Key::Left, 1 },
    { "ss-s", 0, 0, Key::Left, 0 },
    { "sss", 0, 1, Key::Tab, 1 },
};

TEST_F(MenuKeysTest, CursorKeysInAPopUp)
{
    OnDesktop([&] {
        for (const MoveCase& c : kMoveCases) {
            MenuList items;
            VMenu menu;
            menu.CreateFromList(
                Pattern(items, c.pattern).Get(), VRec(-1, -1, 20, c.height), nullptr, 0x810, 0);
            // Focus comes first because an activation picks its own current item, the one a
            // previous move reached (see the next test); SetCurrent afterwards makes `from` the
            // starting point.
            menu.SetFocus(1);
            menu.SetCurrent(c.from);
            // Left and Right in this pop-up go to the next or previous choosable item and stop at
            // the ends: "ss-s" Right from 1 reaches 3, from 3 stays at 3, and Left from 0 stays at
            // 0; Tab leaves the cursor on 1.
            menu.OnKey(Press(c.key));
            // Traces: "s-s" Down from 0 skips the separator to 2; "sss" Up from 0 wraps to 2;
            // "sds" Up from 2 skips the disabled item to 0, and Key::Pad0 + 8 does the same; in
            // six items cut to three rows, Up at 0 and Down at 5 do not wrap, PgDn moves from 0 to
            // 3 and from 4 stops at 5, and "sss-ss" PgDn from 0 passes the separator to 4.
            EXPECT_EQ(menu.GetCurrent(), c.to)
                << c.pattern << " from " << c.from << " key " << int(c.key);
        }
    });
}

// A new activation starts on the item the last move reached.
TEST_F(MenuKeysTest, MovesAreRememberedForTheNextActivation)
{
    MenuList items;
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(Pattern(items, "sss").Get(), VRec(-1, -1, 20, 0), nullptr, 0x810, 0);
        menu.SetFocus(1);
        menu.OnKey(Press(Key::Down));
        menu.Close();
        // Close sets the current item to -1, hides the menu and gives focus back to the background
        // window, yet the index that Down reached (1) is kept and returns with the next SetFocus.
        EXPECT_EQ(menu.GetCurrent(), -1);
        EXPECT_FALSE(menu.GetFlags() & VWnd::kVisible);
        EXPECT_EQ(VDesktop::GetFocus(), &background);
        menu.SetFocus(1);
        EXPECT_EQ(menu.GetCurrent(), 1);
    });
}

TEST_F(MenuKeysTest, HotKeysInEitherCaseChooseEvenDisabledItems)
{
    struct Case {
        char32_t typed;
        int value; // 0: nothing chosen
    };
    // 'a', 'A' and 'B' show that hot keys match in either case ("~beta" is chosen by 'B'), 'Ä'
    // matches "~Ärger" beyond ASCII, and 'g' chooses the disabled "~Gamma"; '~' matches nothing,
    // though item 6 ends with a tilde.
    const Case cases[] = {
        { U'a', 1 },
        { U'A', 1 },
        { U'B', 2 },
        { U'g', 3 },
        { U'ä', 4 },
        { U'Ä', 4 },
        { U'日', 5 },
        { U'x', 0 },
        { U'~', 0 },
    };
    MenuList items;
    items.Item(1, "~Alpha")
        .Item(2, "~beta")
        .Item(3, "~Gamma", VMenu::kItemDisabled)
        .Item(4, "~Ärger")
        .Item(5, "~日本")
        .Item(6, "Tilde at the end~");
    OnDesktop([&] {
        for (const Case& c : cases) {
            TestWindow owner(nullptr);
            VMenu menu;
            menu.CreateFromList(items.Get(), VRec(-1, -1, 20, 0), nullptr, 0x810, 0);
            menu.SetOwner(&owner);
            menu.SetFocus(1);
            menu.OnKey(Typed(c.typed));
            std::vector<int> expected;
            if (c.value)
                expected.push_back(c.value);
            EXPECT_EQ(owner.commands, expected) << int(c.typed);
            // A choice moves the cursor onto the item, at index value - 1; with no match the
            // cursor stays on the first item, index 0.
            EXPECT_EQ(menu.GetCurrent(), c.value ? c.value - 1 : 0) << int(c.typed);
        }
    });
}

// Pasted text must never run menu commands.
TEST_F(MenuKeysTest, PastedCharactersAreNotHotKeys)
{
    MenuList items;
    items.Item(1, "~Alpha");
    OnDesktop([&] {
        TestWindow owner(nullptr);
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(-1, -1, 20, 0), nullptr, 0x810, 0);
        menu.SetOwner(&owner);
        menu.SetFocus(1);
        KeyEvent pasted = Typed(U'a');
        // Only the kPasted bit sets this apart from a typed 'a', which would choose Alpha.
        pasted.value |= KeyEvent::kPasted;
        menu.OnKey(pasted);
        EXPECT_TRUE(owner.commands.empty());
    });
}

TEST_F(MenuKeysTest, DoModalReturnsTheChoiceOrMinusOneForEsc)
{
    struct Case {
        std::vector<KeyEvent> keys;
        int result;
    };
    // DoModal returns the item's value, not its index: Down from "~Open" reaches "~Save", so Enter
    // gives 3; with Esc as the last key the result is -1.
    const Case cases[] = {
        { { Press(Key::Down), Press(Key::Enter) }, 3 },
        { { Press(Key::Down), Press(Key::Esc) }, -1 },
        { { Typed(U'o') }, 1 },
        // Into the submenu and a choice there: the pop-up's loop ends too.
        { { Press(Key::End), Press(Key::Right), Press(Key::Enter) }, 7 },
        { { Typed(U'm'), Typed(U'd') }, 7 },
        // Esc in the submenu only goes back to the pop-up.
        { { Press(Key::End), Press(Key::Right), Press(Key::Esc), Press(Key::Up),
              Press(Key::Enter) },
            3 },
        // Left goes back to "More", whose Enter opens the submenu again.
        { { Press(Key::End), Press(Key::Right), Press(Key::Left), Press(Key::Enter) }, -1 },
    };
    MenuList more;
    more.Item(7, "~Deep");
    MenuList items;
    items.Item(1, "~Open").Item(3, "~Save").Submenu(2, "~More", more);
    for (const Case& c : cases) {
        int result = 0;
        bool submenuShown = true;
        OnDesktop([&] {
            VMenu menu;
            menu.CreateFromList(items.Get(), VRec(-1, -1, 20, 0), nullptr, 0x810, 0);
            // The keys are queued on the test terminal before DoModal starts, and its loop then
            // reads them in order.
            for (KeyEvent key : c.keys)
                Terminal().Key(key.value, key.ch);
            result = menu.DoModal();
            submenuShown = menu.FindItem(2)->submenu->GetFlags() & VWnd::kVisible;
            menu.Destroy();
        });
        EXPECT_EQ(result, c.result) << c.keys.size();
        // Only the Esc case has five keys: after Esc in the submenu, Up and Enter choose Save, and
        // by then the submenu must be hidden.
        if (c.keys.size() == 5) {
            EXPECT_FALSE(submenuShown);
        }
    }
}

// A bar with two drop-downs and a plain item, owned by a window that
// records the commands.
class BarKeysTest : public MenuKeysTest {
protected:
    // Bar indices are File 0, separator 1, Edit 2 and Quit 3; the drop-downs hold New 11, Save 12
    // and Cut 21.
    BarKeysTest()
    {
        file.Item(11, "~New").Item(12, "~Save");
        edit.Item(21, "~Cut");
        items.Submenu(1, "~File", file).Separator().Submenu(2, "~Edit", edit).Item(9, "~Quit");
    }

    // Builds the bar along the top row, 40 columns by 1, with `owner` receiving its commands and
    // focus on the bar, runs `body`, then destroys the bar; `flags` lets a test add kHideOnClose.
    void OnBar(const std::function<void()>& body, uint32_t flags = VWnd::kVisible)
    {
        OnDesktop([&] {
            bar.CreateFromList(items.Get(), VRec(0, 0, 40, 1), nullptr, flags, 0);
            bar.SetOwner(&owner);
            bar.SetFocus(1);
            body();
            bar.Destroy();
        });
    }

    VMenu* DropDown(uint32_t value) { return bar.FindItem(value)->submenu.get(); }

    MenuList file;
    MenuList edit;
    MenuList items;
    VMenu bar;
    TestWindow owner { nullptr };
};

TEST_F(BarKeysTest, MovesAlongTheBarWrapAtTheEnds)
{
    struct Case {
        int from;
        uint8_t key;
        int to;
    };
    // All cases share one bar and each one sets its own start: Right from 0 skips the separator to
    // 2, Left from 0 wraps to 3, Key::Pad0 + 4 moves like Left, and Up, PgUp and PgDn leave a bar
    // item where it is.
    const Case cases[] = {
        { 0, Key::Right, 2 },
        { 2, Key::Home, 3 },
        { 3, Key::End, 0 },
        { 0, Key::Left, 3 },
        { 3, Key::Pad0 + 4, 2 },
        { 2, Key::Up, 2 },
        { 2, Key::PgUp, 2 },
        { 2, Key::PgDn, 2 },
    };
    OnBar([&] {
        for (const Case& c : cases) {
            bar.SetCurrent(c.from);
            bar.OnKey(Press(c.key));
            EXPECT_EQ(bar.GetCurrent(), c.to) << c.from << " key " << int(c.key);
            EXPECT_EQ(VDesktop::GetFocus(), &bar);
        }
    });
}

TEST_F(BarKeysTest, DownOpensTheDropDownBelowTheItem)
{
    OnBar([&] {
        bar.SetCurrent(2);
        bar.OnKey(Press(Key::Down));
        EXPECT_EQ(VDesktop::GetFocus(), DropDown(2));
        VRec rect;
        // The drop-down sits on row 1, just under the bar; its height of 3 is the single item
        // "~Cut" between two frame rows.
        DropDown(2)->GetRect(&rect);
        // " File " and the separator's two columns come first.
        EXPECT_EQ(rect, VRec(9, 1, 8, 3));
        EXPECT_EQ(bar.GetCurrent(), 2);
    });
}

TEST_F(BarKeysTest, LeftAndRightInADropDownMoveToTheNeighbouringItems)
{
    OnBar([&] {
        // Enter opens the drop-down of the current item, File at index 0; Right then closes it and
        // opens Edit's, passing over the separator.
        bar.OnKey(Press(Key::Enter));
        DropDown(1)->OnKey(Press(Key::Right));
        EXPECT_FALSE(DropDown(1)->GetFlags() & VWnd::kVisible);
        EXPECT_EQ(VDesktop::GetFocus(), DropDown(2));
        // From the first item Left wraps to the last, which has no drop-down
        // and is chosen.
        DropDown(2)->OnKey(Press(Key::Left));
        EXPECT_EQ(VDesktop::GetFocus(), DropDown(1));
        DropDown(1)->OnKey(Press(Key::Left));
        EXPECT_EQ(owner.commands, std::vector<int> { 9 });
    });
}

TEST_F(BarKeysTest, RightOnTheLastDropDownWrapsToTheFirst)
{
    items = MenuList();
    items.Submenu(1, "~File", file).Submenu(2, "~Edit", edit);
    OnBar([&] {
        bar.SetCurrent(1);
        bar.OnKey(Press(Key::Enter));
        DropDown(2)->OnKey(Press(Key::Right));
        EXPECT_EQ(VDesktop::GetFocus(), DropDown(1));
        EXPECT_EQ(bar.GetCurrent(), 0);
    });
}

TEST_F(BarKeysTest, AChoiceInADropDownReachesTheBarsOwner)
{
    OnBar([&] {
        bar.OnKey(Typed(U'f'));
        // 'S' chooses "~Save" in either case; its value 12 reaches the bar's owner, though no
        // owner was set on the drop-down.
        DropDown(1)->OnKey(Typed(U'S'));
        EXPECT_EQ(owner.commands, std::vector<int> { 12 });
    });
}

TEST_F(BarKeysTest, EscGoesBackToTheBarThenClosesIt)
{
    OnBar(
        [&] {
            bar.SetCurrent(2);
            bar.OnKey(Press(Key::Enter));
            DropDown(2)->OnKey(Press(Key::Esc));
            EXPECT_EQ(VDesktop::GetFocus(), &bar);
            EXPECT_EQ(bar.GetCurrent(), 2);
            // Esc in a drop-down clears its current item to -1 and gives focus back to the bar,
            // whose cursor stays on Edit.
            EXPECT_EQ(DropDown(2)->GetCurrent(), -1);
            bar.OnKey(Press(Key::Esc));
            EXPECT_EQ(bar.GetCurrent(), -1);
            EXPECT_FALSE(bar.GetFlags() & VWnd::kVisible);
            EXPECT_EQ(VDesktop::GetFocus(), &background);
            EXPECT_TRUE(owner.commands.empty());
        },
        VWnd::kVisible | VMenu::kHideOnClose);
}

// The drop-down of the rightmost item ends at the screen's edge; a cascade
// that would run past the bottom ends at the bottom.
TEST_F(MenuKeysTest, SubmenusStayOnTheScreen)
{
    RecordingConsole narrow(20, 12);
    MenuList deep;
    Pattern(deep, "ssssss");
    MenuList options;
    Pattern(options, "sssss").Submenu(8, "~Configuration", deep);
    MenuList items;
    items.Item(9, "~File").Submenu(10, "~Options", options);
    OnDesktop([&] {
        VMenu bar;
        bar.CreateFromList(items.Get(), VRec(0, 0, 20, 1), nullptr, VWnd::kVisible, 0);
        bar.SetFocus(1);
        bar.OnKey(Typed(U'o'));
        VMenu* dropDown = bar.FindItem(10)->submenu.get();
        VRec rect;
        dropDown->GetRect(&rect);
        // The Options drop-down is 18 columns wide and ends at column 20, the right edge; its 8
        // rows are six items between two frame rows.
        EXPECT_EQ(rect, VRec(2, 1, 18, 8));
        dropDown->OnKey(Typed(U'c'));
        dropDown->FindItem(8)->submenu->GetRect(&rect);
        // The cascade is 8 wide and 8 high (six items plus the frame); x 12 + 8 and y 4 + 8 end at
        // 20 and 12, the screen's right and bottom edges.
        EXPECT_EQ(rect, VRec(12, 4, 8, 8));
        bar.Destroy();
    });
}

} // namespace
