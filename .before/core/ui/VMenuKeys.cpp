// VMenu: keys, moving between items, opening submenus and choosing.
#include "platform/Text.h"
#include "ui/Framework.h"
#include "ui/MenuText.h"
#include "ui/VMenu.h"

#include <algorithm>

namespace {

// The keypad's digits move like the keys printed on them (5 does nothing).
constexpr uint8_t kKeypad[10] = { 0, Key::End, Key::Down, Key::PgDn, Key::Left, 0, Key::Right,
    Key::Home, Key::Up, Key::PgUp };

uint8_t NavigationKey(uint8_t code)
{
    if (code >= Key::Pad0 && code <= Key::Pad0 + 9 && kKeypad[code - Key::Pad0] != 0)
        return kKeypad[code - Key::Pad0];
    return code;
}

// The Enter a menu hands on: code 0x0D, character 0x0A and the modifier
// bytes of the key that caused it.
KeyEvent EnterLike(KeyEvent key)
{
    return KeyEvent { (key.value & 0xFFFF) | uint32_t(Key::Enter) << 16 | 0x0Au << 24, U'\n' };
}

} // namespace

// Every key stays in the menu: whatever it does not use does nothing.
int VMenu::OnKey(KeyEvent key)
{
    // A paste is never taken as hot keys: it must not run commands.
    if (key.value & KeyEvent::kPasted)
        return 0;
    if (TryHotKey(key))
        return 0;
    if (IsVertical())
        OnVerticalKey(key);
    else
        OnBarKey(key);
    return 0;
}

// A typed character chooses the first item whose hot key it is, in either
// case and even when the item is disabled; true when the key was typed.
bool VMenu::TryHotKey(KeyEvent key)
{
    if (key.CharByte() <= 32 || key.ch <= 32)
        return false;
    char32_t typed = Text::Upper(key.ch);
    for (int i = 0; i < ItemCount(); ++i) {
        char32_t hot = MenuText::HotKey(m_items[i].text);
        if (hot != 0 && Text::Upper(hot) == typed) {
            MoveTo(i);
            OpenOrChoose();
            break;
        }
    }
    return true;
}

void VMenu::OnVerticalKey(KeyEvent key)
{
    uint8_t code = NavigationKey(key.Code());
    switch (code) {
    case Key::Enter: return OpenOrChoose();
    case Key::Esc: return CloseByKey();
    case Key::Left: return StepLeft(key);
    case Key::Right: return StepRight(key);
    default: return MoveTo(VerticalTarget(code));
    }
}

// Where Up, Down, Page Up, Page Down, Home and End lead in a framed list;
// -1 for nowhere. Up and Down wrap only when all items are shown; a page
// that lands on a separator goes on in its direction, else back.
int VMenu::VerticalTarget(uint8_t code) const
{
    int count = ItemCount();
    int from = std::clamp(m_current, 0, std::max(count - 1, 0));
    Wrap ends = Fits() ? Wrap::Yes : Wrap::No;
    auto page = [this, ends](int target, int step) {
        int found = Seek(target, step, ends);
        return found >= 0 ? found : Seek(target, -step, Wrap::No);
    };
    switch (code) {
    case Key::Up: return from > 0 || ends == Wrap::Yes ? Seek(from - 1, -1, ends) : -1;
    case Key::Down: return from < count - 1 || ends == Wrap::Yes ? Seek(from + 1, 1, ends) : -1;
    case Key::PgUp: return page(std::max(from - Rows(), 0), -1);
    case Key::PgDn: return page(std::min(from + Rows(), count - 1), 1);
    case Key::Home: return Seek(0, 1, Wrap::No);
    case Key::End: return Seek(count - 1, -1, Wrap::No);
    default: return -1;
    }
}

void VMenu::OnBarKey(KeyEvent key)
{
    int from = std::clamp(m_current, 0, std::max(ItemCount() - 1, 0));
    switch (NavigationKey(key.Code())) {
    case Key::Enter:
    case Key::Down: return OpenOrChoose();
    case Key::Esc: return CloseByKey();
    case Key::Left: return MoveTo(Seek(from - 1, -1, Wrap::Yes));
    case Key::Right:
    case Key::Home:
    case Key::End: return MoveTo(Seek(from + 1, 1, Wrap::Yes));
    default: return;
    }
}

// Left in a framed list: back to the menu this one came from, or for a
// drop-down on to the bar's previous item; in a pop-up one item up.
void VMenu::StepLeft(KeyEvent key)
{
    if (m_parentMenu == nullptr) {
        if (m_current > 0)
            MoveTo(Seek(m_current - 1, -1, Wrap::No));
        return;
    }
    Show(0);
    if (m_parentMenu->IsVertical())
        m_parentMenu->SetFocus(1);
    else
        PassToBar(key);
}

// Right in a framed list: opens the current item's submenu; in a drop-down
// without one, goes on to the bar's next item; in a pop-up one item down.
void VMenu::StepRight(KeyEvent key)
{
    bool valid = m_current >= 0 && m_current < ItemCount();
    if (valid && (m_items[m_current].flags & kItemSubmenu) && m_items[m_current].submenu)
        return (void)OnKey(EnterLike(key));
    if (m_parentMenu == nullptr) {
        if (valid && m_current < ItemCount() - 1)
            MoveTo(Seek(m_current + 1, 1, Wrap::No));
        return;
    }
    if (m_parentMenu->IsVertical())
        return;
    Show(0);
    PassToBar(key);
}

// The bar moves on with the same key and opens the item it reaches.
void VMenu::PassToBar(KeyEvent key)
{
    VMenu* bar = m_parentMenu;
    bar->SetFocus(1);
    bar->OnKey(key);
    bar->OnKey(EnterLike(key));
}

void VMenu::MoveTo(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    {
        // Workers may compose the screen, and with it this menu, meanwhile.
        FrameworkLock guard(Fw().lock);
        m_current = m_remembered = index;
    }
    Redraw();
}

// The first selectable item from `from` on in steps of `step`; at an end it
// goes on from the other end when `wrap` allows, and gives -1 when no
// item can be reached.
int VMenu::Seek(int from, int step, Wrap wrap) const
{
    int count = ItemCount();
    int index = from;
    for (int tried = 0; tried < count; ++tried, index += step) {
        if (index < 0 || index >= count) {
            if (wrap == Wrap::No)
                return -1;
            index = index < 0 ? count - 1 : 0;
        }
        if (IsSelectable(index))
            return index;
    }
    return -1;
}

void VMenu::OpenOrChoose()
{
    if (m_current < 0 || m_current >= ItemCount())
        return;
    VMenuItem& item = m_items[m_current];
    if ((item.flags & kItemSubmenu) && item.submenu)
        return OpenSubmenu(*item.submenu);
    int value = static_cast<int>(item.value);
    EndModal(value);
    // Last: the owner may close or destroy this menu.
    if (VWnd* owner = GetOwner())
        owner->OnCommand(value);
}

// A framed list's submenu opens beside the item's row, a bar's drop-down
// below the item; both stay inside the parent window.
void VMenu::OpenSubmenu(VMenu& submenu)
{
    VRec size;
    submenu.GetRect(&size);
    VRec own;
    GetRect(&own);
    int x = IsVertical() ? own.x + own.w : own.x + BarColumn(m_current);
    int y = IsVertical() ? own.y + m_current : own.y + own.h;
    if (VWnd* parent = GetParent()) {
        if (x + size.w > parent->Width())
            x = parent->Width() - size.w;
        if (y + size.h > parent->Height())
            y = std::max(parent->Height() - size.h, 0);
    }
    submenu.Move(VRec(x, y, size.w, size.h));
    submenu.SetFocus(1);
}
