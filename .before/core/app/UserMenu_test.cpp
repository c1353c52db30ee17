/*
 * Round-trips user-menu trees through UserMenuSave and UserMenuLoad on the store ConfigTest
 * provides, then reads raw values back with CfgQuerySz to check how they were laid out. Command
 * and Submenu build items, the second moving a level into an owned sub-menu. Most tests save, call
 * Reopen and load; others write partial or endlessly nested levels directly with CfgSetDw and
 * CfgSetSz to see what the loader makes of them.
 */
#include "app/AppTestSupport.h"
#include "app/UserMenu.h"

#include <gtest/gtest.h>

namespace {

class UserMenuTest : public ConfigTest {
protected:
    static UserMenuItem Command(const std::string& label, const std::string& hotKey,
        std::initializer_list<const char*> lines)
    {
        UserMenuItem item;
        item.label = label;
        item.hotKey = hotKey;
        int i = 0;
        // Lines fill commands from index 0 in order; std::array's operator[] does no bounds check,
        // so callers pass at most kCommands (ten) lines.
        for (const char* line : lines)
            item.commands[i++] = line;
        return item;
    }

    static UserMenuItem Submenu(const std::string& label, UserMenuLevel level)
    {
        UserMenuItem item;
        item.label = label;
        item.submenu = std::make_unique<UserMenuLevel>(std::move(level));
        return item;
    }

    static std::string Text(const char* section, const std::string& name)
    {
        OpenSection open(section);
        // A value of 600 or more characters makes CfgQuerySz fail for want of room, which also
        // reads as "<missing>".
        char buffer[600] = "";
        // Any non-zero result counts as absent, so "<missing>" tells an unwritten name apart from
        // one stored as an empty string.
        if (CfgQuerySz(open, name.c_str(), buffer, sizeof buffer) != 0)
            return "<missing>";
        return buffer;
    }
};

TEST_F(UserMenuTest, ATreeComesBackAsItWasStored)
{
    UserMenuLevel tools;
    tools.items.push_back(Command("Disk usage", "D", { "du -sh %F" }));
    UserMenuLevel top;
    top.items.push_back(Command("Build", "F3", { "make", "make install" }));
    top.items.push_back(Submenu("Tools", std::move(tools)));
    UserMenuSave(top, "Menu");
    Reopen();

    UserMenuLevel loaded = UserMenuLoad("Menu");
    ASSERT_EQ(loaded.items.size(), 2u);
    EXPECT_EQ(loaded.items[0].label, "Build");
    EXPECT_EQ(loaded.items[0].hotKey, "F3");
    EXPECT_EQ(loaded.items[0].commands[1], "make install");
    EXPECT_EQ(loaded.items[0].commands[2], "");
    EXPECT_EQ(loaded.items[0].submenu, nullptr);
    ASSERT_NE(loaded.items[1].submenu, nullptr);
    ASSERT_EQ(loaded.items[1].submenu->items.size(), 1u);
    EXPECT_EQ(loaded.items[1].submenu->items[0].commands[0], "du -sh %F");

    // The sub-menu lives in the section named after its label; every item
    // has all ten command values.
    EXPECT_EQ(Text("Menu\\Tools", "Label0"), "Disk usage");
    // Item 1 is the sub-menu item, given no command lines; reading "" rather than "<missing>"
    // shows its empty lines were still written.
    EXPECT_EQ(Text("Menu", "Cmd1:9"), "");
    EXPECT_EQ(Text("Menu", "Cmd0:9"), "");

    UserMenuFree(loaded);
    EXPECT_TRUE(loaded.items.empty());
}

TEST_F(UserMenuTest, RenamingASubmenuStoresItUnderTheNewLabel)
{
    UserMenuLevel inner;
    inner.items.push_back(Command("Top", "", { "top" }));
    UserMenuLevel top;
    top.items.push_back(Submenu("Old", std::move(inner)));
    UserMenuSave(top, "Menu");
    // Saving again after the rename must store the sub-menu under "Menu\New", and the load must
    // reach it through the new label.
    top.items[0].label = "New";
    UserMenuSave(top, "Menu");
    Reopen();
    EXPECT_EQ(Text("Menu\\New", "Label0"), "Top");
    UserMenuLevel loaded = UserMenuLoad("Menu");
    ASSERT_NE(loaded.items[0].submenu, nullptr);
    EXPECT_EQ(loaded.items[0].submenu->items[0].label, "Top");
}

TEST_F(UserMenuTest, SubmenusWithTheSameLabelKeepTheirOwnItems)
{
    UserMenuLevel first;
    first.items.push_back(Command("One", "", { "echo one" }));
    UserMenuLevel second;
    second.items.push_back(Command("Two", "", { "echo two" }));
    UserMenuLevel top;
    top.items.push_back(Submenu("Misc", std::move(first)));
    top.items.push_back(Command("Between", "", {}));
    // Store names compare without regard to case, so "Misc" and "MISC" fold to one name; the test
    // expects each sub-menu still to load its own item.
    top.items.push_back(Submenu("MISC", std::move(second)));
    UserMenuSave(top, "Menu");
    Reopen();
    UserMenuLevel loaded = UserMenuLoad("Menu");
    ASSERT_EQ(loaded.items.size(), 3u);
    ASSERT_NE(loaded.items[0].submenu, nullptr);
    ASSERT_NE(loaded.items[2].submenu, nullptr);
    EXPECT_EQ(loaded.items[0].submenu->items[0].label, "One");
    EXPECT_EQ(loaded.items[2].submenu->items[0].label, "Two");
}

TEST_F(UserMenuTest, MissingAndOversizedValuesLoadEmpty)
{
    {
        OpenSection menu("Menu");
        // numItems 2 with only Label0, Hotkey0 and Submenu1 written leaves every other value of
        // both items absent.
        CfgSetDw(menu, "numItems", 2);
        CfgSetSz(menu, "Label0", "Long key");
        // "F123" is longer than any of the "F1".."F12" forms an item allows, and is expected to
        // load as no hotkey.
        CfgSetSz(menu, "Hotkey0", "F123");
        CfgSetDw(menu, "Submenu1", 1);
    }
    UserMenuLevel loaded = UserMenuLoad("Menu");
    ASSERT_EQ(loaded.items.size(), 2u);
    EXPECT_EQ(loaded.items[0].hotKey, "");
    EXPECT_EQ(loaded.items[1].label, "");
    // A sub-menu flag whose section holds nothing gives an empty sub-menu.
    ASSERT_NE(loaded.items[1].submenu, nullptr);
    EXPECT_TRUE(loaded.items[1].submenu->items.empty());

    // A section never written yields a level with no items.
    EXPECT_TRUE(UserMenuLoad("Nothing here").items.empty());
}

TEST_F(UserMenuTest, ADamagedStoreCannotNestWithoutEnd)
{
    std::string section = "Menu";
    // Writes 100 levels, each holding one item "x" flagged as a sub-menu, in sections "Menu",
    // "Menu\x", "Menu\x\x" and so on.
    for (int depth = 0; depth < 100; ++depth) {
        OpenSection level(section.c_str());
        CfgSetDw(level, "numItems", 1);
        CfgSetSz(level, "Label0", "x");
        CfgSetDw(level, "Submenu0", 1);
        section += "\\x";
    }
    UserMenuLevel loaded = UserMenuLoad("Menu");
    int depth = 0;
    // Follows the first item's sub-menu downward, counting levels; the bounds accept any cut-off
    // above 8 and below 100.
    for (const UserMenuLevel* level = &loaded; !level->items.empty() && level->items[0].submenu;
         level = level->items[0].submenu.get())
        ++depth;
    EXPECT_GT(depth, 8);
    EXPECT_LT(depth, 100);
}

} // namespace
