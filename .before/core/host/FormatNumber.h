// FormatNumber: a 64-bit number in a fixed number of columns, shared by the
// panels' size fields, their information lines and the progress windows.
#pragma once

#include "vantor/Export.h"

#include <cstdint>

inline constexpr int kNumberSeparators = 0x01; // "," between groups of three digits
inline constexpr int kNumberRightAlign = 0x02; // blanks before the number up to the width

// Writes `value` into `destination` in at most `width` characters, without a
// terminator. A number too long is divided by 1024 and marked "k", then "M",
// then "G". Returns the number of characters written (the width when right
// aligned; 0 for a width below 2), or -1 and nothing written when even
// gigabytes do not fit.
VEXTERN_C VEXPORT int FormatNumber(char* destination, int width, uint64_t value, int flags);
