// Every language file in lang/ against what the program loads from it: the
// strings, dialogs and menus it names, and the menu bar's command numbers
// and structure.
#include "kit/Paths.h"
#include "res/Commands.h"
#include "res/ResIds.h"
#include "vantor/Res.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr uint32_t kSeparator = 0x800;

std::vector<std::string> LanguageFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(testkit::SourcePath("lang"))) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("Lang") && name.ends_with(".lng"))
            files.push_back(entry.path().string());
    }
    return files;
}

class LanguageFile : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        m_module = ResLoadLanguage(GetParam().c_str());
        ASSERT_NE(m_module, 0) << ResLoadError();
        m_menu = ResLoadMenu(m_module, kMenuBar);
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override
    {
        ResFreeMenu(m_menu);
        ResFreeLanguage(m_module);
    }

    static const ResMenuItem* Find(const ResMenu* menu, uint32_t value)
    {
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (menu->items[i].value == value)
                return &menu->items[i];
        }
        return nullptr;
    }

    static std::set<uint32_t> Values(const ResMenu* menu)
    {
        std::set<uint32_t> values;
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (!(menu->items[i].flags & kSeparator))
                values.insert(menu->items[i].value);
        }
        return values;
    }

    // Every item that sends a command, at any depth.
    static void ForEachCommand(const ResMenu* menu, const std::function<void(uint32_t)>& visit)
    {
        for (int i = 0; i < menu->count; ++i) {
            const ResMenuItem& item = menu->items[i];
            if (item.submenu != nullptr)
                ForEachCommand(item.submenu, visit);
            else if (!(item.flags & kSeparator))
                visit(item.value);
        }
    }

    ResModule m_module = 0;
    ResMenu* m_menu = nullptr;
};

std::set<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::set<uint32_t> values;
    for (uint32_t v = first; v <= last; ++v)
        values.insert(v);
    return values;
}

TEST_P(LanguageFile, DefinesEveryStringDialogAndMenuTheProgramLoads)
{
    for (ResStringRun run : kRequiredStrings) {
        for (int id = run.first; id < run.first + run.count; ++id) {
            char* text = ResLoadString(m_module, id);
            EXPECT_NE(text, nullptr) << "string " << id;
            ResFreeString(text);
        }
    }
    for (int id : kRequiredDialogs) {
        ResDlg* dialog = ResLoadDlg(m_module, id);
        EXPECT_NE(dialog, nullptr) << "dialog " << id;
        ResFreeDlg(dialog);
    }
    for (int id : kRequiredMenus) {
        ResMenu* menu = ResLoadMenu(m_module, id);
        EXPECT_NE(menu, nullptr) << "menu " << id;
        ResFreeMenu(menu);
    }
}

// The panels mark their modes in these submenus, so they must be where the
// panels look for them.
TEST_P(LanguageFile, PanelMenusHoldTheViewAndSortSubmenus)
{
    struct Side {
        uint32_t panel, view, sort, viewFirst, sortFirst, reverse;
    };
    for (Side side : { Side { kMenuItemLeftPanel, kMenuItemLeftView, kMenuItemLeftSort,
                           kCmdViewModeLeft, kCmdSortLeft, kCmdReverseLeft },
             Side { kMenuItemRightPanel, kMenuItemRightView, kMenuItemRightSort, kCmdViewModeRight,
                 kCmdSort, kCmdReverse } }) {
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

// A menu item whose number the controller does not route would do nothing.
TEST_P(LanguageFile, EveryMenuItemSendsACommandTheControllerRoutes)
{
    std::set<uint32_t> used;
    ForEachCommand(m_menu, [&](uint32_t value) {
        EXPECT_NE(FindCommand(static_cast<int>(value)), nullptr) << value;
        EXPECT_TRUE(used.insert(value).second) << value << " appears twice";
    });
    for (const ColourCommand& colour : kColourCommands)
        EXPECT_TRUE(used.count(colour.command)) << "no item edits palette entry " << colour.entry;
}

INSTANTIATE_TEST_SUITE_P(Lang, LanguageFile, testing::ValuesIn(LanguageFiles()),
    [](const testing::TestParamInfo<std::string>& info) {
        return std::filesystem::path(info.param).stem().string();
    });

} // namespace
