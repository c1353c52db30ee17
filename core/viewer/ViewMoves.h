// Moving the viewer's top by lines: NoWrap lines, Wrap rows of a width, or
// the 16-byte rows of Hex mode. Each returns the new top; a move that
// cannot be made whole leaves the top where it was.
#pragma once

#include "viewer/TextModel.h"

#include <cstdint>

namespace ViewMoves {

// Down `n` rows; the top stays when the file ends first or the new top
// would lie at or beyond the end. `wrapWidth` 0 is NoWrap.
int64_t Down(const TextModel& model, int64_t top, int n, int wrapWidth);
// Up to the start of the `n`-th row that begins before the top (the start
// of the file when fewer do).
int64_t Up(const TextModel& model, int64_t top, int n, int wrapWidth);

constexpr int64_t kHexRow = 16;
// Down 16 × n bytes unless that passes the end (the top may equal it).
int64_t HexDown(int64_t top, int n, int64_t size);
int64_t HexUp(int64_t top, int n);

} // namespace ViewMoves
