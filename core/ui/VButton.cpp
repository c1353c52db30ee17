/*
 * Draws a bracketed, centred caption in colours that depend on focus, and turns Enter or Space
 * into a command sent to the owner.
 */
#include "ui/VButton.h"

#include "platform/Text.h"
#include "ui/ControlKit.h"
#include "vantor/CodePage.h"

#include <algorithm>

// The caption is centred in the cells between the brackets, all rows read
// as one run.
int VButton::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    const uint8_t* palette = ColGetPalette();
    bool focused = HasFocus();
    uint8_t attr = palette[focused ? kPalButtonFocused : kPalButton];
    uint8_t hotAttr = palette[focused ? kPalButtonFocusedHotKey : kPalButtonHotKey];
    Fill(U' ', attr);
    ControlKit::CellFlow flow(*this, 1, 0, Width() - 2, Height());
    // Example: a one-row button 10 cells wide has 8 inner cells, so a caption 4 wide starts at 8/2
    // - 4/2 = 2; a caption wider than the run starts at 0.
    flow.MoveTo(std::max(flow.Cells() / 2 - ControlKit::CaptionWidth(GetText()) / 2, 0));
    ControlKit::LayCaption(GetText(), attr, hotAttr, flow);
    uint8_t bracketAttr = (GetFlags() & kDefault) ? hotAttr : attr;
    for (int y = 0; y < Height(); ++y) {
        *CellAt(0, y) = Cell { U'[', bracketAttr, 0, 0 };
        *CellAt(Width() - 1, y) = Cell { U']', bracketAttr, 0, 0 };
    }
    return 0;
}

int VButton::SetFocus(int activate) { return ControlKit::SetFocusRedrawing(*this, activate); }

int VButton::OnKey(KeyEvent key)
{
    // Enter counts only when IsTyped is false; any key that is neither Enter nor Space goes to the
    // owner.
    bool enter = key.Code() == Key::Enter && !key.IsTyped();
    if (!enter && !ControlKit::IsSpacePress(key))
        return ControlKit::PassToOwner(*this, key);
    if (VWnd* owner = GetOwner())
        owner->OnCommand(static_cast<int>(GetId()));
    return 0;
}
