// The typing mode shared by every edit field, the command line and the
// editor: Insert toggles it anywhere and the change holds everywhere, for
// the rest of the process. It is not stored.
#pragma once

// True while typed characters replace the character at the cursor; false
// (insert mode) at start.
bool OverwriteMode();
void SetOverwriteMode(bool overwrite);
// Switches the mode; returns the new one.
bool ToggleOverwriteMode();
