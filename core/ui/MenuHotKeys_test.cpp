// The hot keys of every menu of every language file: a typed letter chooses
// the first item it marks, so two items of one list marked with the same
// letter (in either case) leave the second out of reach.
#include "kit/Paths.h"
#include "platform/Text.h"
#include "res/ResCore.h"
#include "res/ResIds.h"
#include "ui/MenuText.h"
#include "vantor/Res.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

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

// Each list of the menu and its submenus: the items whose hot key another
// item of the same list already has, with that item.
void FindClashes(const ResMenu* menu, std::vector<std::string>& clashes)
{
    std::map<char32_t, std::string> taken;
    for (int i = 0; menu != nullptr && i < menu->count; ++i) {
        const ResMenuItem& item = menu->items[i];
        std::string text = item.text != nullptr ? item.text : "";
        char32_t hot = Text::Upper(MenuText::HotKey(text));
        if (hot != 0 && !taken.emplace(hot, text).second)
            clashes.push_back("\"" + taken[hot] + "\" and \"" + text + "\"");
        FindClashes(item.submenu, clashes);
    }
}

class MenuHotKeys : public testing::TestWithParam<std::string> { };

TEST_P(MenuHotKeys, AreUniqueInEveryList)
{
    ResModule module = ResLoadLanguage(GetParam().c_str());
    ASSERT_NE(module, 0) << ResLoadError();
#define VANTOR_MENU_ID(name, number) number,
    for (int id : { VANTOR_MENUS(VANTOR_MENU_ID) }) {
#undef VANTOR_MENU_ID
        ResMenu* menu = ResLoadMenu(module, id);
        ASSERT_NE(menu, nullptr) << "menu " << id;
        std::vector<std::string> clashes;
        FindClashes(menu, clashes);
        for (const std::string& clash : clashes)
            ADD_FAILURE() << "menu " << id << ": " << clash << " share a hot key";
        ResFreeMenu(menu);
    }
    ResFreeLanguage(module);
}

INSTANTIATE_TEST_SUITE_P(Lang, MenuHotKeys, testing::ValuesIn(LanguageFiles()),
    [](const testing::TestParamInfo<std::string>& info) {
        return std::filesystem::path(info.param).stem().string();
    });

} // namespace
