// A chooser of one of the 16 colours: four rows of four samples in a frame,
// the chosen one marked by a bullet. The arrow keys move the choice and send
// command kCmdColourMoved, which reaches the owner.
#pragma once

#include "res/Commands.h"
#include "vantor/Export.h"
#include "vantor/VWnd.h"

class VColor : public VWnd {
public:
    // Sent whenever the choice moves.
    static constexpr int kMoved = kCmdColourMoved;

    int Paint() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;

    // Chooses colour & 0x0F and redraws.
    int SetValue(int colour);
    int GetValue() const { return m_colour; }

private:
    static int Moved(int colour, uint8_t code);

    uint8_t m_colour = 0;
};
