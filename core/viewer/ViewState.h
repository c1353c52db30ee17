// ViewState: what the viewer shows of its file: the view mode, the code
// page, the top, the column offset and the found text.
#pragma once

#include "viewer/TextCodec.h"

#include <cstdint>

struct ViewState {
    enum Mode : int { NoWrap = 0, Wrap = 1, Hex = 2 };
    static constexpr int kModes = 3;

    int64_t top = 0; // file offset of the first byte of the first text row
    int columnOffset = 0; // display columns scrolled off to the left (NoWrap)
    int mode = NoWrap;
    int codePage = TextCodec::kUtf8; // 0 is UTF-16LE
    int64_t matchStart = -1; // the found text, both ends included; -1: none
    int64_t matchEnd = -1;

    bool Marked(int64_t pos) const { return pos >= matchStart && pos <= matchEnd; }
    void ClearMark() { matchStart = matchEnd = -1; }
};
