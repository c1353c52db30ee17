// A push button: its caption between brackets, "~" marking the hot key.
// Enter or Space sends the button's id to the owner's OnCommand.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

class VButton : public VWnd {
public:
    // The default button of a dialog: both brackets in the hot-key colour.
    static constexpr uint32_t kDefault = 0x04;

    int Paint() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
};
