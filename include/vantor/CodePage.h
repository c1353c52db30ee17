// Code pages, upper-casing and the colour palette.
//
// Code pages keep their Windows numbers: 65001 UTF-8 (the console's),
// 1200 UTF-16LE, 20866 KOI8-R, 437/850/866 DOS and 1250-1258 Windows pages.
#pragma once

#include <cstdint>

#include "vantor/Export.h"

inline constexpr int kPaletteSize = 37;

VEXTERN_C {
VEXPORT int UGetConCp();
VEXPORT int UCptoUc(int codePage, const char* text, char16_t* buffer, int count);
VEXPORT int UUctoCp(int codePage, const char16_t* text, char* buffer, int count);
VEXPORT int UUpCase(char* text, int length);

VEXPORT uint8_t* ColGetPalette();
VEXPORT void ColDefaultPalette();
}
