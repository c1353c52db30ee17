// The console over the terminal: a full-screen grid of cells, key input,
// cursor and title.
//
// Every operation fails with -1 while the console is not taken (between
// ConDone and the next ConInit).
#pragma once

#include "vantor/Export.h"
#include "vantor/KeyEvent.h"

#include <cstddef>
#include <cstdint>

// One screen cell: a Unicode character and the text-mode colour attribute
// (bits 0-2 foreground, 3 bright foreground, 4-6 background, 7 bright
// background). A wide character takes two cells: the first holds it with
// `wide` = 1, the second has `wide` = 2 and no character of its own.
struct Cell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;
    uint8_t wide = 0;
    uint16_t reserved = 0;

    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 8);

VEXTERN_C
{
    VEXPORT int ConInput(KeyEvent * event);
    VEXPORT int ConWrite(int x, int y, const Cell* cells, int count);
    VEXPORT int ConSetCursorPos(int x, int y);
    VEXPORT int ConSetCursorSize(int percent);
    VEXPORT int ConSetTitle(const char* title);
    VEXPORT int ConGetSize(int16_t * width, int16_t * height);
}
