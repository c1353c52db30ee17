// Path, mask and clipboard helpers shared by the core and the plug-ins.
#pragma once

#include "vantor/Export.h"

VEXTERN_C
{
    // Appends "/" unless the path already ends in one (an empty path becomes
    // "/"). A backslash is an ordinary character. The buffer must have room for
    // one more byte.
    VEXPORT void AddEndSlash(char* path);
    // Appends eight random ASCII letters or digits and ".vn$"; the buffer must
    // have room for 12 more bytes.
    VEXPORT void AddRandomName(char* path);
    // 1 when the name matches one of the comma-separated masks, else 0. "*" is
    // any run of characters, "?" exactly one character (a UTF-8 sequence, or one
    // byte that is not valid UTF-8); everything else matches itself exactly, so
    // callers upper-case both sides for a case-blind test.
    VEXPORT int MatchMask(const char* name, const char* masks);
    VEXPORT int ClipBrdPut(const char* text, int length);
    VEXPORT int ClipBrdGet(char* buffer, int size);

    // The generator behind random names: 0..32767, seeded once at start-up.
    VEXPORT int VRand();
    VEXPORT void VSrand(unsigned seed);
}
