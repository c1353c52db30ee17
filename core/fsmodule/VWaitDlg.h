// The box that waits for module 0's running jobs when the program ends: it
// closes itself, as if Cancel was pressed, once no job runs any more.
#pragma once

#include "vantor/VMsgBox.h"

class VWaitDlg : public VMsgBox {
public:
    int OnIdle() override;
};
