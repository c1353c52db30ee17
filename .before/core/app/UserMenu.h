// The user menu's tree: labelled items that run up to ten command lines or
// open a sub-menu, kept in the configuration section "Menu" and one
// sub-section per sub-menu.
//
// A level is stored in one section: "numItems", then per item "Label%d",
// "Hotkey%d", "Cmd%d:%d" (ten lines, all written) and "Submenu%d". The
// sub-menu of the item labelled L lives in the section named after the
// containing section, a backslash and L.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

struct UserMenuLevel;

struct UserMenuItem {
    static constexpr int kCommands = 10;

    std::string label;
    std::string hotKey; // "", one character or "F1".."F12", upper case
    std::array<std::string, kCommands> commands;
    std::unique_ptr<UserMenuLevel> submenu; // when set, the item opens it
};

struct UserMenuLevel {
    std::vector<UserMenuItem> items;
};

// Reads a level and its sub-menus; missing values give empty texts and no
// sub-menu, so this never fails.
UserMenuLevel UserMenuLoad(const std::string& section);
// Writes a level and its sub-menus. Values beyond the new count and the
// sections of removed sub-menus stay in the store unread.
void UserMenuSave(const UserMenuLevel& level, const std::string& section);
// Empties a level with all its items and sub-menus.
void UserMenuFree(UserMenuLevel& level);
