// The key bar in the screen's last row.
#pragma once

#include "vantor/Export.h"

// Gives the global key bar its seven label sets: no modifier, Shift, Alt,
// Ctrl, Alt+Shift, Ctrl+Shift, Ctrl+Alt (any may be null). Each set holds
// the labels of F1, F2, ... separated by one character of code 1 to 31
// ("\n"); the bar keeps the pointers, so the texts must stay valid until the
// next call. -1 when the bar is not attached.
VEXTERN_C VEXPORT int KeyBarSetLabels(const char* plain, const char* shift, const char* alt,
    const char* ctrl, const char* altShift, const char* ctrlShift, const char* ctrlAlt);
