// VKeyBar: the function-key bar in the last screen row.
//
// Up to twelve cells, each a key number and a short label. The bar shows
// one of seven label sets, chosen by the modifier keys held, so holding Alt
// shows what Alt+F1 ... Alt+F12 do. Whoever has the focus hands the bar its
// sets with KeyBarSetLabels; the bar keeps only the pointers, and the texts
// must stay valid until the next call.
//
// A label set is one text: labels of characters from code 32 up, separated
// by exactly one character of code 1 to 31. Two separators in a row give an
// empty label; keys after the last label, and every key of a null set, have
// empty labels.
#pragma once

#include "vantor/Export.h"
#include "vantor/KeyBar.h"
#include "vantor/KeyEvent.h"
#include "vantor/VWnd.h"

#include <array>
#include <cstdint>

class VKeyBar : public VWnd {
public:
    // The label sets in the order KeyBarSetLabels takes them.
    enum Set { kPlain, kShift, kAlt, kCtrl, kAltShift, kCtrlShift, kCtrlAlt, kSetCount };

    // The program's one key bar.
    static VKeyBar& Global();

    // Starts without label sets and modifiers: texts handed to an earlier
    // bar may be gone.
    int Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id) override;
    int Paint() override;
    // Refused (1) while the desktop has other children: the bar goes last.
    int Destroy() override;

    // -1 when the bar is not attached; else keeps the pointers and redraws.
    int SetLabels(const std::array<const char*, kSetCount>& sets);
    // Follows the modifier bits of a key event; redraws when they changed.
    int SetModifiers(uint32_t keyValue);

    uint16_t Modifiers() const { return m_modifiers; }
    // The set the held modifiers choose.
    Set ShownSet() const;

private:
    uint16_t m_modifiers = 0;
    std::array<const char*, kSetCount> m_sets {};
};

// The desktop's hook for modifier keys going down and up.
void KeyBarSetModifiers(KeyEvent event);
