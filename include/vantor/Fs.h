// File-system services.
#pragma once

#include "vantor/Export.h"

VEXTERN_C {
// The current directory into a buffer of `size` bytes; 0 or -1.
VEXPORT int FsGetCwd(char* buffer, int size);
VEXPORT int FsSetCwd(const char* path);
}
