// Module 0's key-bar labels, used by every panel whose module has none.
#pragma once

#include "vantor/Plugin.h"

// Stores the seven label sets (plain, Shift, Alt, Ctrl, Alt+Shift,
// Ctrl+Shift, Ctrl+Alt) from the language, 0; once the module terminates,
// seven empty texts and -1. The texts stay valid until the call after next,
// so a key bar still showing the previous sets never points at freed text.
int FsGetKeyBar(VInstance instance, const char* labels[7]);
// Releases the texts (the module's end).
void FsReleaseKeyBar();
