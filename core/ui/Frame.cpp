// VWnd::DrawFrame: the frame around a window's plane and its title.
#include "platform/Text.h"
#include "vantor/VWnd.h"

#include <algorithm>

namespace {

// clang-format off
constexpr uint8_t kFrameBytes[26] = {
    0xDE, 0xDF, 0xDD, 0xDD, 0xDD, 0xDC, 0xDE, 0xDE, // half blocks
    0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, // single line
    0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, // double line
    0xC3, 0xB4, // tees
};
// clang-format on

enum FramePart { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

uint8_t ReverseVideo(uint8_t attr) { return static_cast<uint8_t>((attr << 4) | (attr >> 4)); }

} // namespace

char32_t VWnd::FrameGlyph(int index)
{
    return index >= 0 && index < 26 ? Text::Cp437(kFrameBytes[index]) : U' ';
}

int VWnd::DrawFrame(int style, uint8_t frameAttr, uint8_t titleAttr)
{
    if (!m_plane)
        return -1;
    if (titleAttr == 0)
        titleAttr = ReverseVideo(frameAttr);
    int base = std::clamp(style, kHalfBlockFrame, kDoubleFrame) * 8;
    auto put = [this, base, frameAttr](int x, int y, FramePart part) {
        *CellAt(x, y) = Cell { FrameGlyph(base + part), frameAttr, 0, 0 };
    };
    int w = Width();
    int h = Height();
    for (int x = 0; x < w; ++x) {
        put(x, 0, Top);
        put(x, h - 1, Bottom);
    }
    for (int y = 0; y < h; ++y) {
        put(0, y, Left);
        put(w - 1, y, Right);
    }
    put(0, 0, TopLeft);
    put(w - 1, 0, TopRight);
    put(w - 1, h - 1, BottomRight);
    put(0, h - 1, BottomLeft);
    DrawTitle(HasFocus() ? titleAttr : frameAttr);
    return 0;
}

// The title sits centred in the top row as a blank, the text and a blank,
// between the corners' neighbours. A title too long for the frame starts in
// the fourth column and is cut, so the leading blank never covers its start.
void VWnd::DrawTitle(uint8_t attr)
{
    std::string_view title = m_text;
    int w = Width();
    int length = Text::Width(title);
    int start = std::max(w / 2 - length / 2, 3);
    int room = w - 3 - start;
    if (length == 0 || room <= 0)
        return;
    Text::Fit fit = Text::FitStart(title, room);
    int used = Text::LayCells(title.substr(0, fit.bytes), attr, CellAt(start, 0), room);
    *CellAt(start - 1, 0) = Cell { U' ', attr, 0, 0 };
    *CellAt(start + used, 0) = Cell { U' ', attr, 0, 0 };
}
