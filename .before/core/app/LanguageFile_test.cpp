// The English language file's share of the controller: the menu bar's
// structure and its command numbers, and the controller's strings.
#include "vantor/Res.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each test starts from the English language file and menu 1 of it; if either fails to load, the
// assertion stops SetUp, and gtest still runs TearDown with the member left at its initial value.
class EnglishFile : public testing::Test {
protected:
    void SetUp() override
    {
        // VANTOR_SOURCE_DIR is joined to the relative path by string-literal concatenation, so the
        // file is read from the source tree rather than the working directory.
        m_module = ResLoadLanguage(VANTOR_SOURCE_DIR "/lang/LangEnglish.lng");
        ASSERT_NE(m_module, 0) << ResLoadError();
        m_menu = ResLoadMenu(m_module, 1);
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override
    {
        ResFreeMenu(m_menu);
        ResFreeLanguage(m_module);
    }

    // Searches a single level only, not the submenus below it; a null menu gives null, so a Find
    // on a missing submenu needs no check of its own.
    static const ResMenuItem* Find(const ResMenu* menu, uint32_t value)
    {
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (menu->items[i].value == value)
                return &menu->items[i];
        }
        return nullptr;
    }

    // The values on one level, leaving out items whose flags have bit 0x800 set; an item that
    // opens a submenu still counts with its own value, and duplicate values collapse into one.
    static std::set<uint32_t> Values(const ResMenu* menu)
    {
        std::set<uint32_t> values;
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (!(menu->items[i].flags & 0x800))
                values.insert(menu->items[i].value);
        }
        return values;
    }

    // Every item that sends a command, at any depth.
    static void ForEachCommand(const ResMenu* menu, const std::function<void(uint32_t)>& visit)
    {
        // Unlike Find and Values, this dereferences `menu` at once, so it must not be given null;
        // an item with a submenu is descended into rather than visited itself.
        for (int i = 0; i < menu->count; ++i) {
            const ResMenuItem& item = menu->items[i];
            if (item.submenu != nullptr)
                ForEachCommand(item.submenu, visit);
            else if (!(item.flags & 0x800))
                visit(item.value);
        }
    }

    ResModule m_module = 0;
    ResMenu* m_menu = nullptr;
};

// Both ends are included: Range(1144, 1148) holds five values, and a `first` above `last` gives an
// empty set.
std::set<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::set<uint32_t> values;
    for (uint32_t v = first; v <= last; ++v)
        values.insert(v);
    return values;
}

// The panels mark their modes in these submenus, so they must be where the
// panels look for them.
TEST_F(EnglishFile, PanelMenusHoldTheViewAndSortSubmenus)
{
    // The panel's item, its view and sort submenu items, the first value of each block of ten
    // modes, and the reverse-sort command that the sort submenu holds besides its block.
    struct Side {
        uint32_t panel, view, sort, viewFirst, sortFirst, reverse;
    };
    // For the first side, the view submenu must hold exactly 1120 to 1129, and the sort submenu
    // 1040 to 1049 plus 1108; an extra or missing value fails the EXPECT_EQ.
    for (Side side : { Side { 1001, 1103, 1106, 1120, 1040, 1108 },
             Side { 1005, 1104, 1105, 1110, 1030, 1107 } }) {
        const ResMenuItem* panel = Find(m_menu, side.panel);
        ASSERT_NE(panel, nullptr) << side.panel;
        ASSERT_NE(panel->submenu, nullptr);
        const ResMenuItem* view = Find(panel->submenu, side.view);
        const ResMenuItem* sort = Find(panel->submenu, side.sort);
        ASSERT_TRUE(view && view->submenu && sort && sort->submenu) << side.panel;
        EXPECT_EQ(Values(view->submenu), Range(side.viewFirst, side.viewFirst + 9));
        std::set<uint32_t> sorts = Range(side.sortFirst, side.sortFirst + 9);
        sorts.insert(side.reverse);
        EXPECT_EQ(Values(sort->submenu), sorts);
    }
}

TEST_F(EnglishFile, EveryMenuItemSendsACommandTheProgramKnows)
{
    // Single commands the program handles one by one; the blocks of numbered commands are added
    // from ranges below.
    std::set<uint32_t> known = { 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1050, 1051,
        1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1066, 1067, 1076, 1077, 1079,
        1080, 1087, 1101, 1102, 1107, 1108, 1184, 1185, 1186, 1194, 1198, 1199 };
    for (const std::set<uint32_t>& range : { Range(1030, 1049), Range(1110, 1129),
             Range(1144, 1148), Range(1152, 1183), Range(1210, 1219) })
        known.insert(range.begin(), range.end());
    std::set<uint32_t> used;
    // insert().second is false when the value was seen before, so a command on two menu items is
    // reported even if both are known.
    ForEachCommand(m_menu, [&](uint32_t value) {
        EXPECT_TRUE(known.count(value)) << value;
        EXPECT_TRUE(used.insert(value).second) << value << " appears twice";
    });
    // Each palette entry has its colour command.
    for (uint32_t code : Range(1144, 1148))
        EXPECT_TRUE(used.count(code)) << code;
    // The reverse check for the palette ranges: each of their codes must be on some menu item, not
    // merely allowed.
    for (uint32_t code : Range(1152, 1183))
        EXPECT_TRUE(used.count(code)) << code;
}

TEST_F(EnglishFile, TheControllersStringsArePresent)
{
    // Each string must load; the text is freed right after, because only its presence is tested.
    for (int id : { 1011, 1042, 1045, 1157, 1162 }) {
        char* text = ResLoadString(m_module, id);
        EXPECT_NE(text, nullptr) << id;
        ResFreeString(text);
    }
}

} // namespace
