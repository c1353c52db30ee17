// A two-state check box: as V3State, with the states 0 and 1 only.
#pragma once

#include "ui/V3State.h"
#include "vantor/Export.h"

class VCheckbox : public V3State {
public:
    // Any non-zero state becomes 1; redraws.
    int SetState(int state) override;

protected:
    int NextState(int state) const override { return state == 0 ? 1 : 0; }
};
