// Code pages, upper-casing and the colour palette.
//
// Code pages keep their Windows numbers: 65001 UTF-8 (the console's),
// 1200 UTF-16LE, 20866 KOI8-R, 21866 KOI8-U, 28591-28605 ISO-8859-x, the DOS
// pages 437, 850, 852, 855, 857, 860-866, 869, 874 and the Windows pages
// 1250-1258. Unicode text is 16-bit units (char16_t, UTF-16).
//
// UCptoUc and UUctoCp convert `count` units of input, and the output buffer
// holds `count` units of its own kind:
// - single-byte pages: count bytes <-> count 16-bit units, one for one; a
//   byte the page leaves undefined becomes U+FFFD, a character the page
//   lacks becomes '?';
// - 1200: the byte text is count 16-bit little-endian units (2 x count
//   bytes), copied unit for unit;
// - 65001: UCptoUc reads count bytes of UTF-8 (an invalid byte becomes
//   U+FFFD) and UUctoCp reads count 16-bit units (an unpaired surrogate
//   becomes '?'). Whatever the output does not fill is set to 0. UTF-8 output
//   that needs more than count bytes ends before the first character that
//   does not fit and the call fails (-1, error 111).
// With text, buffer and count all null/0, nothing is converted: the result
// says whether the code page is known (0) or not (-1). Converting 0 units
// with real pointers fails. Both set the thread's error code (87 for an
// unknown page or bad arguments).
#pragma once

#include "vantor/Export.h"

#include <cstdint>

inline constexpr int kPaletteSize = 37;

VEXTERN_C
{
    VEXPORT int UGetConCp();
    // The DOS ("OEM") and Windows ("ANSI") code pages of the user's language,
    // from LC_ALL, LC_CTYPE or LANG: 866/1251 for Russian, 850/1252 for German,
    // else 437/1252.
    VEXPORT int UGetOemCp();
    VEXPORT int UGetAnsiCp();
    VEXPORT int UCptoUc(int codePage, const char* text, char16_t* buffer, int count);
    VEXPORT int UUctoCp(int codePage, const char16_t* text, char* buffer, int count);
    // Upper-cases `length` bytes of UTF-8 in place without changing the byte
    // length: a character whose upper case has another UTF-8 length stays as it
    // is, and so do invalid bytes. Fails (-1) only when a non-empty text holds no
    // valid character at all (error 13), or for a null text (error 87).
    VEXPORT int UUpCase(char* text, int length);

    VEXPORT uint8_t* ColGetPalette();
    VEXPORT void ColDefaultPalette();
}
