// The palette entries the panels draw with.
#pragma once

#include "vantor/CodePage.h"

#include <cstdint>

enum PanelPalette {
    kPanelText = 17, // background and plain rows
    kPanelFrame = 18,
    kPanelCursor = 21, // cursor bar and the active panel's title
    kPanelSelected = 22, // selected rows, the sort letter
    kPanelSelectedCursor = 23, // cursor bar on a selected row, the selection line
    kPanelHeader = 24, // field headers
};

inline uint8_t PanelColour(PanelPalette entry) { return ColGetPalette()[entry]; }
