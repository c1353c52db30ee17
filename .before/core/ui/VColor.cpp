/*
 * Paints a framed four-by-four grid of the sixteen colours as samples three cells wide, puts a
 * bullet and the cursor on the chosen colour, and moves the choice with the arrow keys or their
 * keypad codes. OnKey first stores the new colour through SetValue, which redraws, and only then
 * sends kMoved through OnCommand. Any other key goes to the owner.
 */
#include "ui/VColor.h"

#include "platform/Text.h"
#include "ui/ControlKit.h"
#include "vantor/CodePage.h"

#include <algorithm>

namespace {

constexpr int kFrame = 6;
constexpr int kSingleLine = 1;
constexpr int kSampleWidth = 3;
// The samples need a chooser wider and higher than this.
constexpr int kMinWidth = 13;
constexpr int kMinHeight = 5;
constexpr uint8_t kBullet = 7;
// Black on black would not show: colour 0 is shown white on black.
constexpr uint8_t kBlackSample = 0x0F;

constexpr uint8_t kPadDown = 0x92;
constexpr uint8_t kPadLeft = 0x94;
constexpr uint8_t kPadRight = 0x96;
constexpr uint8_t kPadUp = 0x98;

uint8_t SampleAttr(int colour)
{
    // The colour goes in the high nibble, so a blank sample shows it as background: colour 6 gives
    // 0x60 and colour 13 gives 0xD0.
    return colour == 0 ? kBlackSample : static_cast<uint8_t>(colour << 4);
}

} // namespace

int VColor::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    uint8_t frame = ColGetPalette()[kFrame];
    Fill(U' ', frame);
    DrawFrame(kSingleLine, frame, 0);
    // The frame is drawn before this check, so a chooser of 13 by 6 still shows its frame; the
    // samples need at least 14 by 6.
    if (Width() <= kMinWidth || Height() <= kMinHeight)
        return 0;
    for (int colour = 0; colour < 16; ++colour) {
        // Colour 6 gives left = 1 + 3 × 2 = 7 on row 1 + 6 / 4 = 2, which fills columns 7 to 9.
        int left = 1 + kSampleWidth * (colour % 4);
        for (int x = left; x < left + kSampleWidth; ++x)
            *CellAt(x, 1 + colour / 4) = Cell { U' ', SampleAttr(colour), 0, 0 };
    }
    // The bullet sits in the middle cell of the sample: colour 6 gives (8, 2).
    int x = 2 + kSampleWidth * (m_colour % 4);
    int y = 1 + m_colour / 4;
    CellAt(x, y)->ch = Text::Cp437(kBullet);
    PlaceCursor(x, y, 0);
    return 0;
}

int VColor::SetFocus(int activate) { return ControlKit::SetFocusRedrawing(*this, activate); }

int VColor::OnKey(KeyEvent key)
{
    // A typed character is never taken as an arrow, even when its key code matches one.
    int moved = key.IsTyped() ? -1 : Moved(m_colour, key.Code());
    if (moved < 0)
        return ControlKit::PassToOwner(*this, key);
    // The owner gets kMoved even when the choice stays put at an edge, and by then GetValue
    // already gives the new colour.
    SetValue(moved);
    OnCommand(kMoved);
    return 0;
}

// The colour an arrow key moves to, or -1 for other keys.
int VColor::Moved(int colour, uint8_t code)
{
    switch (code) {
    case Key::Left:
    // Left and Right run through all sixteen colours in order without wrapping, so Left from 4
    // gives 3, the end of the row above. Up from 3 clamps to 0.
    case kPadLeft: return std::max(colour - 1, 0);
    case Key::Up:
    case kPadUp: return std::max(colour - 4, 0);
    case Key::Down:
    case kPadDown: return std::min(colour + 4, 15);
    case Key::Right:
    case kPadRight: return std::min(colour + 1, 15);
    default: return -1;
    }
}

int VColor::SetValue(int colour)
{
    // Only the low four bits are kept, so 0x26 stores 6.
    m_colour = static_cast<uint8_t>(colour & 0x0F);
    Redraw();
    return 0;
}
