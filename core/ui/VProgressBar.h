// A progress bar one row high: "[" and "]" around shaded cells, filled from
// the left up to the percentage, with the percentage in the middle.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

class VProgressBar : public VWnd {
public:
    int Paint() override;

    // Stores the percentage (0 for a value outside 0 to 100) and redraws;
    // returns the value stored.
    virtual int SetPos(int percent);
    int GetPos() const { return m_percent; }

private:
    int m_percent = 0;
};
