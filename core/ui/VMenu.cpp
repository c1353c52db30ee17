// VMenu: building the menu from a list, its items, opening and closing.
#include "ui/VMenu.h"

#include "ui/Framework.h"
#include "ui/MenuText.h"
#include "vantor/VDesktop.h"

#include <algorithm>

namespace {

// Upper bound for a menu's width and height; Widen casts widths to int16_t, and 0x7FFF is the
// largest value that type holds.
constexpr int kMaxSize = 0x7FFF;

// Lets a unique_ptr hand the loaded menu back to ResFreeMenu on every return path of
// CreateFromResource.
struct ResMenuFree {
    void operator()(ResMenu* menu) const { ResFreeMenu(menu); }
};

// A framed list: wide enough for its longest text, as high as its items
// when no height is given but never higher than the parent allows, centred
// along an axis whose position is negative.
VRec FramedRect(VRec rect, const std::vector<VMenuItem>& items, VRec parent)
{
    int longest = 0;
    for (const VMenuItem& item : items)
        longest = std::max(longest, MenuText::Columns(item.text));
    // At least four columns beyond the widest text, never narrower than asked: a width of 10 with
    // a 20-column text gives 24.
    int w = std::min(std::max<int>(rect.w, longest + 4), kMaxSize);
    // A height below 2 means one row per item plus two, so 5 items give 7.
    int h = rect.h < 2 ? static_cast<int>(std::min<size_t>(items.size() + 2, kMaxSize)) : rect.h;
    // The cut applies to a given height as well: with a parent 25 rows high, 30 items (32 rows)
    // become 21.
    h = std::min(h, parent.h - 4);
    // A negative position centres: a 24-wide list in an 80-column parent gets x = 28.
    int x = rect.x < 0 ? (parent.w - w) / 2 : rect.x;
    int y = rect.y < 0 ? (parent.h - h) / 2 : rect.y;
    return VRec(x, y, w, h);
}

} // namespace

VMenu::VMenu() = default;

// The submenus go with the items; each leaves the tree as it is deleted.
VMenu::~VMenu() = default;

int VMenu::CreateFromResource(int menuId, VRec rect, VWnd* parent, uint32_t flags, ResModule module)
{
    // The loaded list is freed when this returns, after CreateFromList has copied everything it
    // needs.
    std::unique_ptr<ResMenu, ResMenuFree> list(
        ResLoadMenu(module ? module : ResGetLanguage(), menuId));
    if (!list)
        return -1;
    // The menu number doubles as the window id.
    return CreateFromList(list.get(), rect, parent, flags, static_cast<uint32_t>(menuId));
}

int VMenu::CreateFromList(const ResMenu* list, VRec rect, VWnd* parent, uint32_t flags, uint32_t id)
{
    FrameworkLock guard(Fw().lock);
    VWnd* host = parent ? parent : Fw().desktop.get();
    if (host == nullptr || IsInTree())
        return -1;
    // A VMenu may be created again after Destroy, so state left from an earlier run is reset.
    m_parentMenu = nullptr;
    m_firstShown = 0;
    m_remembered = 0;
    m_current = -1;
    // A null list, null items or a negative count all give an empty menu.
    int count = list != nullptr && list->items != nullptr ? std::max(list->count, 0) : 0;
    m_items.clear();
    m_items.resize(count);
    for (int i = 0; i < count; ++i)
        CopyItem(list->items[i], m_items[i]);
    flags |= kNoSwitch;
    // Only a framed list gets a shadow and a rectangle sized from its items; a bar keeps the
    // rectangle it was given.
    if (flags & kVertical) {
        flags |= kShadow;
        VRec parentRect;
        host->GetRect(&parentRect);
        rect = FramedRect(rect, m_items, parentRect);
    }
    const char* title = list != nullptr ? list->title : nullptr;
    if (VWnd::Create(title, rect, host, flags, id) != 0) {
        // The items are dropped again so a failed create leaves nothing behind.
        m_items.clear();
        return -1;
    }
    // Submenus are built only once this window exists, so a failed create makes no submenu
    // windows.
    for (int i = 0; i < count; ++i)
        BuildSubmenu(list->items[i], m_items[i], host);
    return 0;
}

void VMenu::CopyItem(const ResMenuItem& source, VMenuItem& copy)
{
    copy.value = source.value;
    copy.flags = source.flags;
    // A null text becomes empty, so GetItemText never hands out null for an existing item.
    copy.text = source.text ? source.text : "";
}

// The submenu of an item that has one: a sibling of this menu, hidden at
// (0, 0) until the item opens it.
void VMenu::BuildSubmenu(const ResMenuItem& source, VMenuItem& copy, VWnd* host)
{
    if (!(source.flags & kItemSubmenu) || host == nullptr)
        return;
    copy.submenu = std::make_unique<VMenu>();
    // A height of -1 sizes the list from its items; x and y of 0 are not negative, so it is not
    // centred. A null source list gives an empty submenu.
    copy.submenu->CreateFromList(source.submenu, VRec(0, 0, -1, -1), host, kVertical, source.value);
    copy.submenu->m_parentMenu = this;
    copy.submenu->SetOwner(this);
}

void VMenu::AttachSubmenu(int index, std::unique_ptr<VMenu> submenu)
{
    VMenuItem& item = m_items[index];
    // An earlier submenu's window is destroyed before its unique_ptr is replaced.
    if (item.submenu)
        item.submenu->Destroy();
    item.flags |= kItemSubmenu;
    item.submenu = std::move(submenu);
    item.submenu->m_parentMenu = this;
    item.submenu->SetOwner(this);
}

int VMenu::Destroy()
{
    if (!IsInTree())
        return 0;
    // A refusal from the window leaves the items and submenus untouched.
    if (int refused = VWnd::Destroy())
        return refused;
    for (VMenuItem& item : m_items) {
        if (item.submenu)
            item.submenu->Destroy();
    }
    m_items.clear();
    m_current = -1;
    return 0;
}

int VMenu::Show(int show)
{
    if (!show)
        HideSubmenus();
    return VWnd::Show(show);
}

int VMenu::SetFocus(int activate)
{
    if (activate && IsInTree()) {
        {
            FrameworkLock guard(Fw().lock);
            // Gaining the focus brings back the item that was current when MoveTo last ran.
            m_current = m_remembered;
        }
        Redraw();
    }
    return VWnd::SetFocus(activate);
}

int VMenu::EndModal(int result)
{
    VWnd::EndModal(result);
    // -1 means cancelled and stays at this level; any choice climbs to the top menu.
    if (result != -1 && m_parentMenu != nullptr)
        m_parentMenu->EndModal(result);
    return 0;
}

int VMenu::SetCurrent(int index)
{
    if (index < 0 || index >= ItemCount())
        return -1;
    MoveTo(index);
    return index;
}

int VMenu::GetCurrent() { return m_current; }

int VMenu::Close()
{
    if (!IsInTree())
        return 0;
    // A bar without kHideOnClose stays on screen and only loses its current item.
    if (GetFlags() & (kVertical | kHideOnClose))
        Show(0);
    HideSubmenus();
    {
        FrameworkLock guard(Fw().lock);
        m_current = -1;
    }
    Redraw();
    FocusTopSibling();
    return 0;
}

void VMenu::CloseByKey()
{
    // Only the top menu ends a modal loop; a submenu just closes and passes focus back.
    if (m_parentMenu == nullptr)
        EndModal(-1);
    Close();
}

void VMenu::HideSubmenus()
{
    for (VMenuItem& item : m_items) {
        if (item.submenu && item.submenu->IsInTree())
            item.submenu->Show(0);
    }
}

// The window the menu came from: for a drop-down the bar, for a cascade
// its menu, for a pop-up whatever was active before it.
void VMenu::FocusTopSibling()
{
    VWnd* parent = GetParent();
    // Searches from the last child downwards, skipping this menu and hidden windows.
    for (int i = parent ? parent->ChildCount() - 1 : -1; i >= 0; --i) {
        VWnd* sibling = parent->Child(i);
        if (sibling != this && (sibling->GetFlags() & kVisible)) {
            sibling->SetFocus(1);
            return;
        }
    }
}

VWnd* VMenu::Host() const { return GetParent() ? GetParent() : Fw().desktop.get(); }

int VMenu::InsertItem(const ResMenuItem& item, int after)
{
    FrameworkLock guard(Fw().lock);
    auto at = m_items.end();
    // For after = 5 with that value at index 2 the item goes to index 3; the index is taken before
    // emplace, which can move the vector.
    if (after != -1 && after < 1)
        at = m_items.begin();
    else if (VMenuItem* found = Find(static_cast<uint32_t>(after)))
        at = m_items.begin() + (found - m_items.data()) + 1;
    VMenuItem& copy = *m_items.emplace(at);
    CopyItem(item, copy);
    BuildSubmenu(item, copy, Host());
    // Makes room for the new text and one more row.
    Widen(copy.text, 1);
    return 0;
}

int VMenu::DeleteItem(uint32_t value)
{
    FrameworkLock guard(Fw().lock);
    VMenuItem* found = Find(value);
    if (found == nullptr)
        return -1;
    if (found->submenu)
        found->submenu->Destroy();
    m_items.erase(m_items.begin() + (found - m_items.data()));
    VRec rect;
    GetRect(&rect);
    // Shrinks by one row only when the list was tall enough for all its items: a height of 7 with
    // 5 items becomes 6 after a deletion, while a list cut short by its parent keeps its height.
    if (ItemCount() < rect.h - 2) {
        rect.h -= 1;
        Move(rect);
    }
    Redraw();
    return 0;
}

// Keeps the position; makes the window wide enough for `text` and, for a
// framed list, `extraRows` higher while the parent has room.
void VMenu::Widen(std::string_view text, int extraRows)
{
    VRec rect;
    GetRect(&rect);
    // Grows to the text plus four columns but never shrinks below the current width.
    rect.w
        = static_cast<int16_t>(std::clamp(MenuText::Columns(text) + 4, int { rect.w }, kMaxSize));
    VWnd* host = Host();
    // The same limit as FramedRect: the list stays within four rows less than its host.
    if (IsVertical() && host != nullptr && rect.h + extraRows <= host->Height() - 4)
        rect.h = static_cast<int16_t>(rect.h + extraRows);
    Move(rect);
    Redraw();
}

VMenuItem* VMenu::Find(uint32_t value)
{
    // The first item with the value wins. Callers hold the framework lock; FindItem takes it
    // itself.
    auto it = std::find_if(m_items.begin(), m_items.end(),
        [value](const VMenuItem& item) { return item.value == value; });
    return it == m_items.end() ? nullptr : &*it;
}

VMenuItem* VMenu::FindItem(uint32_t value)
{
    FrameworkLock guard(Fw().lock);
    return Find(value);
}

int VMenu::GetItemFlags(uint32_t value)
{
    VMenuItem* item = FindItem(value);
    return item ? static_cast<int>(item->flags) : -1;
}

int VMenu::SetItemFlags(uint32_t value, uint32_t flags)
{
    VMenuItem* item = FindItem(value);
    if (item == nullptr)
        return -1;
    item->flags = flags;
    Redraw();
    return 0;
}

const char* VMenu::GetItemText(uint32_t value)
{
    VMenuItem* item = FindItem(value);
    return item ? item->text.c_str() : nullptr;
}

int VMenu::SetItemText(uint32_t value, const char* text)
{
    FrameworkLock guard(Fw().lock);
    VMenuItem* item = Find(value);
    if (item == nullptr)
        return -1;
    item->text = text ? text : "";
    Widen(item->text, 0);
    return 0;
}

bool VMenu::IsSelectable(int index) const
{
    // Separators and disabled items can never become current.
    return !(m_items[index].flags & (kItemSeparator | kItemDisabled));
}

void VMenu::FitInParent()
{
    VWnd* parent = GetParent();
    // A bar, or a menu without a parent, is not moved.
    if (parent == nullptr || !IsVertical())
        return;
    VRec rect;
    GetRect(&rect);
    Move(rect.MovedInto(parent->Width(), parent->Height()));
}
