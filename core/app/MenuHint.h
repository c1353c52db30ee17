// The hint for the editing keys that the menus of editable tables (the user
// menu, highlighting, associations, colour schemes) show in their bottom
// frame row.
#pragma once

#include "res/ResIds.h"

class VWnd;

// Centred in the bottom frame row, never before column 2 and cut before
// the corner; a blank on each side, as long as it starts after column 2.
void DrawMenuHint(VWnd& menu, StringId hint);
