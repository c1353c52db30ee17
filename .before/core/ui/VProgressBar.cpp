/*
 * Paints a bracketed bar whose inner cells take the filled colour up to the percentage, and writes
 * that percentage from the middle column of the middle row when the bar is wide enough. SetPos
 * stores the value Paint reads, turning anything outside 0 to 100 into 0, and then asks for a
 * repaint.
 */
#include "ui/VProgressBar.h"

#include "platform/Text.h"
#include "vantor/CodePage.h"

#include <cstdio>

namespace {

constexpr int kEmpty = 26;
constexpr int kFilled = 27;
constexpr uint8_t kLightShade = 0xB0;
// Narrower bars have no room for the number.
constexpr int kMinWidthForNumber = 6;

} // namespace

int VProgressBar::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    const uint8_t* palette = ColGetPalette();
    int w = Width();
    // Every cell starts as a light shade in the empty colour, so the brackets and any unfilled
    // column keep that colour.
    Fill(Text::Cp437(kLightShade), palette[kEmpty]);
    for (int y = 0; y < Height(); ++y) {
        CellAt(0, y)->ch = U'[';
        CellAt(w - 1, y)->ch = U']';
        for (int x = 1; x < w - 1; ++x) {
            // Column x is filled when the percentage reaches its share of the width; for w = 22
            // and 50 %, x = 11 gives 50 (filled) and x = 12 gives 54 (not).
            if (m_percent >= 100 * x / w)
                CellAt(x, y)->attr = palette[kFilled];
        }
    }
    if (w < kMinWidthForNumber)
        return 0;
    // The number keeps the colours beneath it and leaves the bracket alone.
    char number[8];
    std::snprintf(number, sizeof number, "%d%%", m_percent);
    // Text starts at w / 2 and stops before the closing bracket; for w = 22, "50%" takes columns
    // 11 to 13.
    for (int i = 0, x = w / 2; number[i] != '\0' && x < w - 1; ++i, ++x)
        CellAt(x, Height() / 2)->ch = static_cast<char32_t>(number[i]);
    return 0;
}

int VProgressBar::SetPos(int percent)
{
    // A value out of range is reset, not clamped: 150 becomes 0, not 100.
    m_percent = percent >= 0 && percent <= 100 ? percent : 0;
    Redraw();
    return m_percent;
}
