// The window list (F12) and the desktop hooks the menus provide.
#pragma once

#include "ui/Forward.h"

// Lets the user pick one of `windows` from a pop-up menu titled with
// string 1149, one item "~<position in hex>. <window text>" per window.
// Returns the position chosen, or -1.
int WindowListChoose(VWnd* const* windows, int count);

// Points the desktop at the window list, the global key bar and its
// modifier-key handler.
void MenusInstallHooks();
