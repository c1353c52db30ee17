// Menu item texts: "~" marks the hot key that follows it, and in a framed
// list a tab splits the text into a left part and a right-aligned key name.
#pragma once

#include "vantor/Console.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace MenuText {

// A framed list shows only the first marker; the bar treats every "~" as one.
enum class Markers { First, Every };

// The columns a framed list reserves for the text: markers and tabs count
// as one column each.
int Columns(std::string_view text);
// The columns the text takes on the screen, markers left out.
int Shown(std::string_view text, Markers markers);
// The character after the first "~", or 0 when there is none.
char32_t HotKey(std::string_view text);
// Lays the text into at most `columns` cells, the hot-key characters with
// `hotAttr`; returns the cells written.
int Lay(std::string_view text, Markers markers, uint8_t attr, uint8_t hotAttr, Cell* cells,
    int columns);

// An item text shown as it is: the first "~" is doubled so that it marks
// itself instead of the next character, and tabs become blanks.
std::string Plain(std::string text);

} // namespace MenuText
