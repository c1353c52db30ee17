// Path, mask and clipboard helpers shared by the core and the plug-ins.
#pragma once

#include "vantor/Export.h"

VEXTERN_C {
// Appends "/" unless the path already ends in one (an empty path becomes "/").
// The buffer must have room for one more byte.
VEXPORT void AddEndSlash(char* path);
// Appends eight random letters or digits and ".vn$"; room for 12 more bytes.
VEXPORT void AddRandomName(char* path);
// 1 when the name matches one of the comma-separated masks, else 0.
VEXPORT int MatchMask(const char* name, const char* masks);
VEXPORT int ClipBrdPut(const char* text, int length);
VEXPORT int ClipBrdGet(char* buffer, int size);

// The generator behind random names: 0..32767, seeded once at start-up.
VEXPORT int VRand();
VEXPORT void VSrand(unsigned seed);
}
