/*
 * Paints a bracketed mark before the caption; on Space it tells the owner first, then advances the
 * state through NextState.
 */
#include "ui/V3State.h"

#include "platform/Text.h"
#include "ui/ControlKit.h"
#include "vantor/CodePage.h"

namespace {

constexpr uint8_t kCheckMark = 0xFB;
constexpr uint8_t kMiddleDot = 0xFA;
constexpr int kCaptionColumn = 4;

// State 1 gives the check-mark glyph, 2 the dot, and any other value a blank.
char32_t MarkOf(int state)
{
    if (state == 1)
        return Text::Cp437(kCheckMark);
    return state == 2 ? Text::Cp437(kMiddleDot) : U' ';
}

} // namespace

int V3State::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    const uint8_t* palette = ColGetPalette();
    uint8_t attr = palette[kPalCheckBox];
    Fill(U' ', attr);
    // Fewer than three cells leave no room for the brackets and mark, so only the fill shows.
    if (Width() < 3)
        return 0;
    *CellAt(0, 0) = Cell { U'[', attr, 0, 0 };
    *CellAt(1, 0) = Cell { MarkOf(m_state), attr, 0, 0 };
    *CellAt(2, 0) = Cell { U']', attr, 0, 0 };
    // Column 3 stays blank between the closing bracket and the caption.
    ControlKit::CellFlow flow(*this, kCaptionColumn, 0, Width() - kCaptionColumn, 1);
    ControlKit::LayCaption(GetText(), attr, palette[kPalCheckBoxHotKey], flow);
    PlaceCursor(1, 0, kCursorCheckBox);
    return 0;
}

int V3State::OnKey(KeyEvent key)
{
    if (!ControlKit::IsSpacePress(key))
        return ControlKit::PassToOwner(*this, key);
    if (VWnd* owner = GetOwner())
        owner->OnCommand(static_cast<int>(GetId()));
    SetState(NextState(m_state));
    return 0;
}

int V3State::SetState(int state)
{
    // Example: SetState(5) and SetState(-1) both store 1.
    m_state = state == 0 || state == 2 ? state : 1;
    Redraw();
    return 0;
}
