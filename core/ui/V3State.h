// A three-state check box: "[ ]", "[✓]" or "[·]" before its caption.
// Space tells the owner first (it sees the old state), then moves the
// state on: 0 → 1 → 2 → 0.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

class V3State : public VWnd {
public:
    int Paint() override;
    int OnKey(KeyEvent key) override;

    // 0 and 2 are kept, anything else becomes 1; redraws.
    virtual int SetState(int state);
    virtual int GetState() { return m_state; }

protected:
    // The state Space moves on to.
    virtual int NextState(int state) const { return (state + 1) % 3; }

private:
    int m_state = 0;
};
