// VDlg: the keys that move the focus between controls and press them.
//
// The order of the controls is their order number (their place in the
// template); the current control is the dialog's top visible child.
#include "ui/ControlKit.h"
#include "ui/Framework.h"
#include "vantor/VDlg.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int kCancel = 2;

constexpr uint8_t kPadDown = 0x92;
constexpr uint8_t kPadLeft = 0x94;
constexpr uint8_t kPadRight = 0x96;
constexpr uint8_t kPadUp = 0x98;

struct Item {
    VWnd* window;
    int order;
    uint32_t flags;

    bool Focusable() const { return flags & VDlg::kFocusable; }
    bool TabStop() const { return flags & VDlg::kTabStop; }
};

// The controls as they are now; the keys act on this picture.
struct Controls {
    std::vector<Item> items;
    Item current { nullptr, -1, 0 };

    explicit Controls(const VWnd& dialog)
    {
        FrameworkLock guard(Fw().lock);
        for (int i = 0; i < dialog.ChildCount(); ++i) {
            VWnd* child = dialog.Child(i);
            items.push_back({ child, child->GetOrder(), child->GetFlags() });
        }
        if (VWnd* top = dialog.TopVisibleChild())
            current = { top, top->GetOrder(), top->GetFlags() };
    }

    // Among the items that pass, the one with the smallest order above
    // `order`, or with `backwards` the largest below it.
    template<typename Pass> const Item* Nearest(int order, bool backwards, Pass pass) const
    {
        const Item* best = nullptr;
        for (const Item& item : items) {
            bool beyond = backwards ? item.order < order : item.order > order;
            bool closer = best == nullptr
                || (backwards ? item.order > best->order : item.order < best->order);
            if (beyond && closer && pass(item))
                best = &item;
        }
        return best;
    }
    // The first of all in that direction.
    template<typename Pass> const Item* First(bool backwards, Pass pass) const
    {
        return Nearest(backwards ? INT_MAX : INT_MIN, backwards, pass);
    }
};

void Focus(const Item* item)
{
    if (item != nullptr)
        item->window->SetFocus(1);
}

const auto kFocusableItem = [](const Item& item) { return item.Focusable(); };
const auto kTabStopItem = [](const Item& item) { return item.TabStop(); };

} // namespace

int VDlg::OnKey(KeyEvent key)
{
    // A pasted character never presses a control.
    if (key.IsTyped()) {
        if (key.ch > U' ' && !ControlKit::IsPasted(key))
            FocusByHotKey(key.ch);
        return 0;
    }
    bool shift = key.value & KeyEvent::kShift;
    switch (key.Code()) {
    case Key::Enter: PressDefault(); break;
    case Key::Esc: OnCommand(kCancel); break;
    case Key::Tab: TabToGroup(shift); break;
    case Key::Left:
    case Key::Up:
    case kPadLeft:
    case kPadUp: MoveInGroup(true); break;
    case Key::Right:
    case Key::Down:
    case kPadRight:
    case kPadDown: MoveInGroup(false); break;
    default: break;
    }
    return 0;
}

// The control whose caption marks the typed character gets the focus and a
// Space, as if it had been pressed. Only controls that can take the focus
// count: a static text shows its tildes as they are.
void VDlg::FocusByHotKey(char32_t typed)
{
    VWnd* match = nullptr;
    {
        FrameworkLock guard(Fw().lock);
        for (int i = 0; i < ChildCount() && match == nullptr; ++i) {
            VWnd* child = Child(i);
            bool candidate = (child->GetFlags() & kVisible) && (child->GetFlags() & kFocusable);
            if (candidate && ControlKit::HasHotKey(child->GetText(), typed))
                match = child;
        }
    }
    if (match == nullptr)
        return;
    match->SetFocus(1);
    uint32_t space = uint32_t(Key::Space) << 16 | uint32_t(' ') << 24;
    match->OnKey(KeyEvent { KeyEvent::kDown | space, U' ' });
}

void VDlg::PressDefault()
{
    int id = -1;
    {
        FrameworkLock guard(Fw().lock);
        for (int i = 0; i < ChildCount() && id < 0; ++i) {
            uint32_t flags = Child(i)->GetFlags();
            if ((flags & kDefault) && !(flags & kNeverDefault))
                id = static_cast<int>(Child(i)->GetId());
        }
    }
    if (id >= 0)
        OnCommand(id);
}

// Tab goes to the next group's first control, Shift+Tab to the previous
// group's, both round the end.
void VDlg::TabToGroup(bool backwards)
{
    Controls controls(*this);
    auto stops = std::count_if(controls.items.begin(), controls.items.end(), kTabStopItem);
    if (stops == 1)
        return;
    auto target = [](const Item& item) { return item.TabStop() && item.Focusable(); };
    const Item* next = controls.Nearest(controls.current.order, backwards, target);
    Focus(next != nullptr ? next : controls.First(backwards, target));
}

// The arrow keys cycle through the focusable controls of the current
// group; a group of one ignores them.
void VDlg::MoveInGroup(bool backwards)
{
    Controls controls(*this);
    const Item& current = controls.current;
    const Item* step = controls.Nearest(current.order, backwards, kFocusableItem);
    if (backwards) {
        if (step != nullptr && !current.TabStop())
            return Focus(step);
        // From the start of the group round to its last control.
        const Item* nextGroup = controls.Nearest(current.order, false, kTabStopItem);
        auto other = [&current](const Item& item) {
            return item.Focusable() && item.order != current.order;
        };
        return Focus(controls.Nearest(nextGroup ? nextGroup->order : INT_MAX, true, other));
    }
    if (step != nullptr && !step->TabStop())
        return Focus(step);
    // From the end of the group round to its start.
    if (!current.TabStop())
        Focus(controls.Nearest(current.order, true, kTabStopItem));
}
