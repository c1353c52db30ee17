// A parsed language file: the string table, the dialog templates and the
// menu templates, each by number.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct LangDialogItem {
    std::string className; // empty: the template named no known class
    uint32_t flags = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    uint32_t id = 0;
    std::string text;
};

struct LangDialog {
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::string title;
    std::vector<LangDialogItem> items;
};

struct LangMenu;

struct LangMenuItem {
    uint32_t value = 0;
    uint32_t flags = 0;
    std::string text;
    std::unique_ptr<LangMenu> submenu; // set exactly when flags hold kLangSubmenuFlag
};

struct LangMenu {
    std::string title;
    std::vector<LangMenuItem> items;
};

inline constexpr uint32_t kLangSubmenuFlag = 0x10;
inline constexpr uint32_t kLangSeparatorFlag = 0x800;

struct LangFile {
    std::map<int, std::string> strings;
    std::map<int, LangDialog> dialogs;
    std::map<int, LangMenu> menus;
};
