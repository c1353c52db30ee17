#include "vantor/CodePage.h"

#include <algorithm>
#include <array>

namespace {

// The colour of every screen element by index; the index is part of the
// stored format of colour schemes.
// clang-format off
constexpr std::array<uint8_t, kPaletteSize> kDefaultPalette = {
    0x3F, 0x3E, 0x37, 0x0F, 0x0E, // menu: items, hot key, dimmed, cursor, cursor hot key
    0x70, 0x70, 0x70, 0x74,       // dialog, its frame, check box text and hot key
    0x70, 0x74, 0x30, 0x3E,       // button without and with focus, each with its hot key
    0x30, 0x03,                   // edit field, marked text
    0x47, 0x4F,                   // message box, its frame
    0x1B, 0x1B,                   // panel, its frame
    0x07, 0x70,                   // command prompt, selected text
    0x30, 0x1E, 0x3E, 0x1E,       // panel cursor and title, selected, selected under cursor, headings
    0x30,                         // clock
    0x70, 0x07,                   // progress bar: empty, filled
    0x3F, 0x1B, 0x30,             // editor: status line, text, marked block
    0x30, 0x07,                   // key bar: labels, key numbers
    0x1B, 0x3F, 0x1E, 0x30,       // viewer: text, status line, continuation marks, found text
};
// clang-format on

std::array<uint8_t, kPaletteSize> g_palette = kDefaultPalette;

} // namespace

uint8_t* ColGetPalette() { return g_palette.data(); }

void ColDefaultPalette() { g_palette = kDefaultPalette; }
