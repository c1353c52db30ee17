// VUserMenu: the user menu (F2) on the screen, one window per level of the
// tree, with the editing keys: Insert adds an item before the current one,
// Delete removes it after a question, F4 edits it. Typing an item's hot key
// (a character, or F1-F12) chooses it or opens its sub-menu.
//
// Every item carries an id that is unique in the whole tree, so the top
// menu's DoModal tells which item was chosen in any sub-menu; Chosen turns
// the id into the item. The last row of each level is an empty place where
// Insert appends.
#pragma once

#include "app/UserMenu.h"
#include "ui/VMenu.h"
#include "vantor/VDlg.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class VUserMenu : public VMenu {
public:
    // The ids of one tree of menus and the items they stand for.
    struct Records {
        std::unordered_map<uint32_t, UserMenuItem*> items;
        uint32_t next = 1;
    };

    // The dialog asking what kind of item Insert adds: every control ends
    // it with its own id.
    class VAddDlg : public VDlg {
    public:
        int OnCommand(int code) override;
    };

    int Paint() override;
    int OnKey(KeyEvent key) override;

    // Builds the menu from `level` (which it edits from then on) as a
    // centred pop-up, with a sub-menu for every item that has one.
    int Build(UserMenuLevel& level, const char* title, Records& records);
    // The item a result of the top menu's DoModal stands for, or null.
    UserMenuItem* Chosen(int result) const;

private:
    bool OnEmptyPlace() { return GetCurrent() < 0 || GetCurrent() >= Entries(); }
    int Entries() const { return static_cast<int>(m_level->items.size()); }
    void Fill(UserMenuLevel& level, Records& records, const char* title, VRec rect, VWnd* host);
    bool ChooseByHotKey(const std::string& hotKey);
    void EditCurrent();
    void AddItem();
    void RemoveCurrent();
    void AddSubmenu(int index);
    // Links the ids of this level to its records again after they moved.
    void Relink();

    UserMenuLevel* m_level = nullptr;
    Records* m_records = nullptr;
};

// The hot key as stored: cut to 3 bytes and upper-cased; one character or
// "F1".."F12", anything else becomes empty.
std::string NormalizedHotKey(std::string_view typed);
