// Menu items: building from resources, inserting, deleting and changing
// items, the current item's bounds, and who owns the submenus.
#include "ui/MenuTestKit.h"

#include <gtest/gtest.h>

namespace {

using menutest::MenuList;
using menutest::TestLanguage;
using uitest::RecordingConsole;

// Shows the items in order.
class OpenMenu : public VMenu {
public:
    // Collects item values by index, so the order after an insertion can be compared as a whole.
    std::vector<uint32_t> Values()
    {
        std::vector<uint32_t> values;
        for (int i = 0; i < ItemCount(); ++i)
            values.push_back(ItemAt(i).value);
        return values;
    }
};

class MenuItemsTest : public menutest::MenuTest {
protected:
    // Every test starts from items 1, 2 and 3; some add a submenu item 30 before building.
    MenuItemsTest() { items.Item(1, "~One").Item(2, "~Two").Item(3, "~Three"); }

    VRec RectOf(const VWnd& window)
    {
        VRec rect;
        window.GetRect(&rect);
        return rect;
    }

    // A 40 by 20 console, so a list of many items has only 20 rows to fit in.
    RecordingConsole console { 40, 20 };
    MenuList items;
};

TEST_F(MenuItemsTest, InsertItemPlacesTheItemAndGrowsTheList)
{
    struct Case {
        int after;
        std::vector<uint32_t> values;
    };
    // `after` is an index: -1 and any index past the end append, 0 and any other negative number
    // put the item first, and 2 places it after the second item.
    const Case cases[] = {
        { -1, { 1, 2, 3, 9 } },
        { 0, { 9, 1, 2, 3 } },
        { -5, { 9, 1, 2, 3 } },
        { 2, { 1, 2, 9, 3 } },
        { 7, { 1, 2, 3, 9 } },
    };
    OnDesktop([&] {
        for (const Case& c : cases) {
            OpenMenu menu;
            // A height of 0 is computed: three items make 5 rows, two more than the items. The
            // width of 10 is kept because no item text is wider.
            menu.CreateFromList(items.Get(), VRec(5, 5, 10, 0), nullptr, 0x810, 0);
            EXPECT_EQ(RectOf(menu), VRec(5, 5, 10, 5));
            // A writable array, because the record's text field is a plain char*. Its 18
            // characters widen the list to 22 columns, and the fourth item adds a row.
            char text[] = "A much longer text";
            EXPECT_EQ(menu.InsertItem(ResMenuItem { 9, 0, nullptr, text }, c.after), 0);
            EXPECT_EQ(menu.Values(), c.values) << c.after;
            EXPECT_EQ(RectOf(menu), VRec(5, 5, 22, 6));
        }
    });
}

TEST_F(MenuItemsTest, InsertedSubmenusAndNullTextsAreBuiltAsInALoadedList)
{
    MenuList nested;
    nested.Item(31, "~Inner");
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(-1, -1, 0, 0), nullptr, 0x810, 0);
        // The text is null and the submenu is given as a list, just as a loaded resource record
        // would give them.
        menu.InsertItem(ResMenuItem { 30, VMenu::kItemSubmenu, nested.Get(), nullptr }, -1);
        VMenuItem* item = menu.FindItem(30);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text, "");
        ASSERT_NE(item->submenu, nullptr);
        EXPECT_EQ(item->submenu->ParentMenu(), &menu);
        EXPECT_EQ(item->submenu->GetOwner(), &menu);
        // A submenu sits beside its menu under the same parent, not inside it; the menu is only
        // its owner and parent menu.
        EXPECT_EQ(item->submenu->GetParent(), menu.GetParent());
        EXPECT_NE(item->submenu->FindItem(31), nullptr);
    });
}

// A list as high as its items loses a row with each item; one cut to the
// screen and scrolled keeps its height.
TEST_F(MenuItemsTest, DeleteItemShrinksOnlyAListWithSpareRows)
{
    MenuList many;
    for (uint32_t value = 1; value <= 30; ++value)
        many.Item(value, "Item");
    OnDesktop([&] {
        VMenu menu;
        // Three items give height 5, and deleting one leaves 4; deleting the same value a second
        // time fails with -1.
        menu.CreateFromList(items.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        EXPECT_EQ(menu.DeleteItem(2), 0);
        EXPECT_EQ(menu.FindItem(2), nullptr);
        EXPECT_EQ(RectOf(menu).h, 4);
        EXPECT_EQ(menu.DeleteItem(2), -1);
        VMenu scrolled;
        scrolled.CreateFromList(many.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        // Thirty items would need 32 rows; on the 20-row console the list gets 16, and losing one
        // item still leaves more than fit.
        EXPECT_EQ(RectOf(scrolled).h, 16);
        scrolled.DeleteItem(30);
        EXPECT_EQ(RectOf(scrolled).h, 16);
    });
}

TEST_F(MenuItemsTest, DeletingAnItemDestroysItsSubmenu)
{
    MenuList nested;
    nested.Item(31, "~Inner");
    items.Submenu(30, "~More", nested);
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        VWnd* desktop = menu.GetParent();
        // The desktop's children are the fixture's background window, the menu and the submenu of
        // item 30.
        EXPECT_EQ(desktop->ChildCount(), 3);
        menu.DeleteItem(30);
        EXPECT_EQ(desktop->ChildCount(), 2);
    });
}

TEST_F(MenuItemsTest, SetCurrentOutsideTheItemsChangesNothing)
{
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        // With three items the valid indexes are 0 to 2. SetCurrent returns the index taken, or
        // -1, leaving the current item at 2.
        EXPECT_EQ(menu.SetCurrent(2), 2);
        EXPECT_EQ(menu.SetCurrent(-1), -1);
        EXPECT_EQ(menu.SetCurrent(3), -1);
        EXPECT_EQ(menu.GetCurrent(), 2);
        // Focusing a closed menu again must not reset its current item.
        menu.Close();
        menu.SetFocus(1);
        EXPECT_EQ(menu.GetCurrent(), 2);
    });
}

TEST_F(MenuItemsTest, ItemsAreFoundAndChangedByValue)
{
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(2, 3, 0, 0), nullptr, 0x810, 0);
        EXPECT_EQ(menu.FindItem(4), nullptr);
        EXPECT_EQ(menu.GetItemText(4), nullptr);
        EXPECT_EQ(menu.GetItemFlags(4), -1);
        EXPECT_EQ(menu.SetItemFlags(4, 0), -1);
        // Value 4 is in no item, so every lookup and every change by value reports null or -1.
        EXPECT_EQ(menu.SetItemText(4, "x"), -1);
        EXPECT_EQ(menu.SetItemFlags(2, VMenu::kItemChecked), 0);
        EXPECT_EQ(menu.GetItemFlags(2), int(VMenu::kItemChecked));
        // Twenty characters widen the list to 24 columns; clearing the text later keeps that
        // width, because the list does not narrow when a text shrinks.
        EXPECT_EQ(menu.SetItemText(3, "A text of twenty-two"), 0);
        EXPECT_STREQ(menu.GetItemText(3), "A text of twenty-two");
        EXPECT_EQ(RectOf(menu), VRec(2, 3, 24, 5));
        EXPECT_EQ(menu.SetItemText(3, nullptr), 0);
        EXPECT_STREQ(menu.GetItemText(3), "");
        EXPECT_EQ(RectOf(menu), VRec(2, 3, 24, 5));
    });
}

TEST_F(MenuItemsTest, CreateFromResourceBuildsTheLanguagesMenu)
{
    TestLanguage language;
    OnDesktop([&] {
        VMenu menu;
        // Menu 7 of the test language is built with its title as the window text and its number as
        // the id.
        ASSERT_EQ(menu.CreateFromResource(7, VRec(-1, -1, 0, 0), nullptr, 0x810), 0);
        EXPECT_STREQ(menu.GetText(), "Tools");
        EXPECT_EQ(menu.GetId(), 7u);
        EXPECT_EQ(menu.ItemCount(), 4);
        EXPECT_EQ(menu.GetItemFlags(4), int(VMenu::kItemDisabled));
        VMenuItem* two = menu.FindItem(2);
        ASSERT_NE(two->submenu, nullptr);
        EXPECT_STREQ(two->submenu->GetItemText(3), "~Three");
        EXPECT_EQ(two->submenu->GetId(), 2u);
        // A submenu is built hidden, with the value of its item as its id.
        EXPECT_EQ(two->submenu->GetFlags() & VWnd::kVisible, 0u);
    });
}

// A menu the language lacks stays out of the tree, and everything done to
// it afterwards does nothing.
TEST_F(MenuItemsTest, AMissingResourceMenuIsNeverAttached)
{
    TestLanguage language;
    OnDesktop([&] {
        VMenu menu;
        // Show, SetFocus, Close and Destroy then all act on a window outside the tree, and focus
        // must stay on the fixture's background.
        EXPECT_EQ(menu.CreateFromResource(99, VRec(0, 0, 0, 0), nullptr, 0x811), -1);
        EXPECT_EQ(menu.IsInTree(), 0);
        menu.Show(1);
        menu.SetFocus(1);
        EXPECT_EQ(menu.Close(), 0);
        EXPECT_EQ(menu.Destroy(), 0);
        EXPECT_EQ(menu.IsInTree(), 0);
        EXPECT_EQ(VDesktop::GetFocus(), &background);
        EXPECT_EQ(menu.GetParent(), nullptr);
    });
}

TEST_F(MenuItemsTest, DestroyTakesTheSubmenusAlong)
{
    MenuList inner;
    inner.Item(41, "~Leaf");
    MenuList nested;
    nested.Submenu(40, "~Inner", inner);
    items.Submenu(30, "~More", nested);
    OnDesktop([&] {
        VMenu menu;
        menu.CreateFromList(items.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        // The background, the menu, submenu 30 and its own submenu 40 make four children; Destroy
        // removes all of them but the background.
        EXPECT_EQ(background.GetParent()->ChildCount(), 4);
        EXPECT_EQ(menu.Destroy(), 0);
        EXPECT_EQ(background.GetParent()->ChildCount(), 1);
        EXPECT_EQ(menu.ItemCount(), 0);
    });
}

// The desktop may close while a menu it does not own is still attached;
// the menu and its submenus are deleted afterwards without harm.
TEST_F(MenuItemsTest, AMenuOutlivingTheDesktopIsDeletedSafely)
{
    MenuList nested;
    nested.Item(31, "~Inner");
    items.Submenu(30, "~More", nested);
    // Created outside OnDesktop, so the menu outlives the desktop that the call opens and closes.
    auto menu = std::make_unique<VMenu>();
    OnDesktop([&] {
        menu->CreateFromList(items.Get(), VRec(0, 0, 0, 0), nullptr, 0x810, 0);
        menu->SetFocus(1);
        menu->OnKey(menutest::Typed(U'm'));
    });
    // By now the desktop is gone and the menu has been detached; reset then runs its destructor
    // with no desktop.
    EXPECT_EQ(menu->IsInTree(), 0);
    menu.reset();
}

} // namespace
