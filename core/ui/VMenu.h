// VMenu: the menu window, as a one-row menu bar or as a framed list (the
// drop-down of a bar item, a cascaded submenu or a pop-up run with DoModal).
//
// A menu copies the item list it is built from: its items own their texts
// and the windows of their submenus. Submenus are siblings of their menu in
// the window tree, created hidden and moved beside the item that opens them.
// Choosing an item ends the modal loop of every menu up the chain with the
// item's value and sends that value to the owner as a command; a submenu's
// owner is its parent menu, so a command chosen anywhere reaches the owner
// of the top menu.
#pragma once

#include "vantor/Export.h"
#include "vantor/Res.h"
#include "vantor/VWnd.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VMenu;

// One item of a menu's own copy of its list.
struct VMenuItem {
    uint32_t value = 0;
    uint32_t flags = 0;
    std::unique_ptr<VMenu> submenu;
    std::string text;
};

class VMenu : public VWnd {
public:
    // Item flags.
    static constexpr uint32_t kItemSubmenu = 0x10;
    static constexpr uint32_t kItemSeparator = 0x800;
    static constexpr uint32_t kItemDisabled = 0x2000;
    static constexpr uint32_t kItemChecked = 0x4000;
    // Window flags: a framed list instead of a bar, and a window that hides
    // itself when it is closed.
    static constexpr uint32_t kVertical = 0x10;
    static constexpr uint32_t kHideOnClose = 0x20;

    VMenu();
    ~VMenu() override;

    int Paint() override;
    // Destroys the submenus too and lets go of the items.
    int Destroy() override;
    int Show(int show) override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
    // A choice (anything but -1) ends the parent menu's loop too.
    int EndModal(int result) override;
    // A framed menu moves into its parent as far as it goes; a menu bar
    // stays where it is.
    void FitInParent() override;

    // Builds the menu from menu `menuId` of a language module (0 = the current
    // one); -1 and nothing attached when the module has no such menu.
    virtual int CreateFromResource(
        int menuId, VRec rect, VWnd* parent, uint32_t flags, ResModule module = 0);
    // Builds the menu from a copy of `list` (null is an empty list). A framed
    // list is made wide enough for its texts; a height below 2 means as many
    // rows as items, cut to the parent's height - 4; a negative x or y
    // centres it in the parent.
    virtual int CreateFromList(
        const ResMenu* list, VRec rect, VWnd* parent, uint32_t flags, uint32_t id);
    // The index, or -1 (and no change) outside the items.
    virtual int SetCurrent(int index);
    virtual int GetCurrent();
    // Closes the menu and its submenus and hands the focus to the top-most
    // visible sibling.
    virtual int Close();

    // Inserts after the first item of value `after`: -1 (or a value no item
    // has) appends, 0 and below insert at the front.
    int InsertItem(const ResMenuItem& item, int after);
    // -1 when no item has the value.
    int DeleteItem(uint32_t value);
    // This level only; null when no item has the value.
    VMenuItem* FindItem(uint32_t value);
    // The flags, or -1.
    int GetItemFlags(uint32_t value);
    int SetItemFlags(uint32_t value, uint32_t flags);
    // The text, or null.
    const char* GetItemText(uint32_t value);
    int SetItemText(uint32_t value, const char* text);

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    VMenu* ParentMenu() const { return m_parentMenu; }

protected:
    bool IsVertical() const { return GetFlags() & kVertical; }
    VMenuItem& ItemAt(int index) { return m_items[index]; }
    int FirstShown() const { return m_firstShown; }
    // Item rows of a framed list.
    int Rows() const { return Height() > 2 ? Height() - 2 : 0; }
    bool IsSelectable(int index) const;
    // Enter: opens the current item's submenu or chooses the item.
    void OpenOrChoose();
    // Esc: ends the modal loop of a top menu, hides and closes the menu.
    void CloseByKey();
    // Makes the item current and remembered, and redraws.
    void MoveTo(int index);
    // Gives the item at `index` a submenu made by a subclass (created hidden
    // on this menu's host): the item opens it, and a choice made in it ends
    // this menu's loop too.
    void AttachSubmenu(int index, std::unique_ptr<VMenu> submenu);
    VWnd* SubmenuHost() const { return Host(); }

private:
    enum class Wrap { No, Yes };

    // Painting (VMenuPaint.cpp).
    void PaintBar();
    void PaintVertical();
    void PaintItemRow(int index, int y);
    void KeepCurrentShown();
    // Keys (VMenuKeys.cpp).
    bool TryHotKey(KeyEvent key);
    void OnVerticalKey(KeyEvent key);
    int VerticalTarget(uint8_t code) const;
    void OnBarKey(KeyEvent key);
    void StepLeft(KeyEvent key);
    void StepRight(KeyEvent key);
    void PassToBar(KeyEvent key);
    int Seek(int from, int step, Wrap wrap) const;
    bool Fits() const { return Rows() >= ItemCount(); }
    void OpenSubmenu(VMenu& submenu);
    int BarColumn(int index) const;
    // Items (VMenu.cpp).
    static void CopyItem(const ResMenuItem& source, VMenuItem& copy);
    void BuildSubmenu(const ResMenuItem& source, VMenuItem& copy, VWnd* host);
    VMenuItem* Find(uint32_t value);
    void HideSubmenus();
    void FocusTopSibling();
    VWnd* Host() const;
    void Widen(std::string_view text, int extraRows);

    std::vector<VMenuItem> m_items;
    int m_current = -1;
    int m_remembered = 0;
    int m_firstShown = 0;
    VMenu* m_parentMenu = nullptr;
};
