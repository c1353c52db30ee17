// VKeyBar: label sets, modifier state and the cells of the bar.
#include "ui/VKeyBar.h"

#include "platform/Text.h"
#include "ui/Framework.h"
#include "vantor/CodePage.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kMaxKeys = 12;
constexpr int kMinCell = 8;
constexpr int kNumberColumns = 2;

// Takes the next label off the front of a set: the run of characters from
// code 32 up, and the one separator after it.
std::string_view NextLabel(const char*& set)
{
    if (set == nullptr)
        return {};
    const char* start = set;
    while (static_cast<uint8_t>(*set) >= 32)
        ++set;
    std::string_view label(start, static_cast<size_t>(set - start));
    if (*set != '\0')
        ++set;
    return label;
}

} // namespace

VKeyBar& VKeyBar::Global()
{
    static VKeyBar keyBar;
    return keyBar;
}

VKeyBar::Set VKeyBar::ShownSet() const
{
    bool shift = m_modifiers & KeyEvent::kShift;
    bool alt = m_modifiers & KeyEvent::kAlt;
    if (m_modifiers & KeyEvent::kCtrl)
        return shift ? kCtrlShift : alt ? kCtrlAlt : kCtrl;
    if (alt)
        return shift ? kAltShift : kAlt;
    return shift ? kShift : kPlain;
}

// Cells of w / 12 columns, at least 8: the key number in two columns, the
// label cut to the rest. A cell that would reach the bar's end is left out.
int VKeyBar::Paint()
{
    const uint8_t* palette = ColGetPalette();
    Fill(U' ', palette[kPalKeyBarLabel]);
    if (CellAt(0, 0) == nullptr)
        return 0;
    int w = Width();
    int cell = std::max(w / kMaxKeys, kMinCell);
    const char* set = m_sets[ShownSet()];
    for (int key = 1; key <= kMaxKeys; ++key) {
        int x = (key - 1) * cell;
        if (x + cell >= w)
            break;
        char number[4];
        std::snprintf(number, sizeof number, "%2d", key);
        Text::LayCells(number, palette[kPalKeyBarNumber], CellAt(x, 0), kNumberColumns);
        std::string_view label = NextLabel(set);
        int room = cell - kNumberColumns;
        label = label.substr(0, Text::FitStart(label, room).bytes);
        Text::LayCells(label, palette[kPalKeyBarLabel], CellAt(x + kNumberColumns, 0), room);
    }
    return 0;
}

int VKeyBar::Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id)
{
    {
        FrameworkLock guard(Fw().lock);
        if (IsInTree())
            return -1;
        m_sets = {};
        m_modifiers = 0;
    }
    return VWnd::Create(text, rect, parent, flags, id);
}

int VKeyBar::Destroy()
{
    {
        FrameworkLock guard(Fw().lock);
        if (!IsInTree())
            return 0;
        VWnd* desktop = Fw().desktop.get();
        if (desktop != nullptr && desktop->ChildCount() > 1)
            return 1;
        // The texts belong to others and may go once the bar has gone.
        m_sets = {};
    }
    return VWnd::Destroy();
}

int VKeyBar::SetLabels(const std::array<const char*, kSetCount>& sets)
{
    {
        FrameworkLock guard(Fw().lock);
        if (!IsInTree())
            return -1;
        m_sets = sets;
    }
    Redraw();
    return 0;
}

int VKeyBar::SetModifiers(uint32_t keyValue)
{
    uint16_t modifiers = static_cast<uint16_t>(keyValue & KeyEvent::kModMask);
    {
        FrameworkLock guard(Fw().lock);
        if (modifiers == m_modifiers)
            return 0;
        m_modifiers = modifiers;
    }
    Redraw();
    return 0;
}

int KeyBarSetLabels(const char* plain, const char* shift, const char* alt, const char* ctrl,
    const char* altShift, const char* ctrlShift, const char* ctrlAlt)
{
    return VKeyBar::Global().SetLabels({ plain, shift, alt, ctrl, altShift, ctrlShift, ctrlAlt });
}

void KeyBarSetModifiers(KeyEvent event) { VKeyBar::Global().SetModifiers(event.value); }
