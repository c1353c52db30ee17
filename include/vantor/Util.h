// Path, mask, clipboard and number helpers shared by the core and the
// plug-ins.
#pragma once

#include "vantor/Export.h"

#include <cstdint>

// FormatNumber's flags.
inline constexpr int kNumberSeparators = 0x01; // "," between groups of three digits
inline constexpr int kNumberRightAlign = 0x02; // blanks before the number up to the width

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

    // Writes `value` into `destination` in at most `width` characters, without
    // a terminator. A number too long is divided by 1024 and marked "k", then
    // "M", then "G". Returns the number of characters written (the width when
    // right aligned; 0 for a width below 2), or -1 and nothing written when
    // even gigabytes do not fit.
    VEXPORT int FormatNumber(char* destination, int width, uint64_t value, int flags);
}
