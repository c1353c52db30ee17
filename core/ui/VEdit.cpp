// VEdit: layout, scrolling, painting and the selection.
#include "ui/VEdit.h"

#include "platform/Text.h"
#include "ui/ControlKit.h"
#include "ui/Framework.h"
#include "ui/OverwriteMode.h"
#include "vantor/CodePage.h"

#include <algorithm>

using ControlKit::CellFlow;
using ControlKit::CharIndex;

namespace {

// A character without a width of its own still takes a cell, so that the
// cursor can stand on it: a control shows as its code page 437 picture, a
// lone combining mark as the replacement character.
void PutChar(CellFlow& flow, std::string_view ch, bool password, uint8_t attr)
{
    if (password) {
        flow.PutGlyph(U'*', attr);
        return;
    }
    if (int width = ControlKit::CharWidth(ch); width > 0) {
        flow.Put(ch, width, attr);
        return;
    }
    char32_t first = Text::Decode(ch).ch;
    flow.PutGlyph(
        first < 0x80 ? Text::Cp437(static_cast<uint8_t>(first)) : Text::kReplacement, attr);
}

} // namespace

int VEdit::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    const uint8_t* palette = ColGetPalette();
    Fill(U' ', palette[kPalEdit]);
    PaintText(0, palette[kPalEdit], palette[kPalEditMarked]);
    return 0;
}

void VEdit::PaintText(int left, uint8_t attr, uint8_t markedAttr)
{
    m_textLeft = std::clamp(left, 0, Width());
    CharIndex chars(GetText());
    Normalise(chars);
    if (Capacity() <= 0)
        return;
    FollowCursor(chars);
    int cell = CellOf(chars, m_scroll, m_cursor);
    int size = (GetFlags() & kReadOnly) ? kCursorHidden
        : OverwriteMode()               ? kCursorOverwrite
                                        : kCursorInsert;
    PlaceCursor(m_textLeft + cell % Columns(), cell / Columns(), size);
    bool marking = HasSelection() && HasFocus();
    bool password = GetFlags() & kPassword;
    CellFlow flow(*this, m_textLeft, 0, Columns(), Height());
    for (int i = m_scroll; i < chars.Count() && !flow.Full(); ++i) {
        bool marked = marking && i >= m_selStart && i <= m_selEnd;
        PutChar(flow, chars.Char(i), password, marked ? markedAttr : attr);
    }
}

int VEdit::SetFocus(int activate) { return ControlKit::SetFocusRedrawing(*this, activate); }

int VEdit::GetSelection(int* start, int* end)
{
    FrameworkLock guard(Fw().lock);
    if (start != nullptr)
        *start = m_selStart;
    if (end != nullptr)
        *end = m_selEnd;
    return 0;
}

int VEdit::SetSelection(int start, int end)
{
    {
        FrameworkLock guard(Fw().lock);
        int count = CharIndex(GetText()).Count();
        if (end < 0 || end >= count)
            end = count - 1;
        if (start < 0 || start > end) {
            ClearSelection();
        } else {
            m_selStart = start;
            m_selEnd = end;
        }
    }
    Redraw();
    return 0;
}

int VEdit::DeleteSelection()
{
    FrameworkLock guard(Fw().lock);
    std::string text = GetText();
    if (!RemoveSelection(text))
        return -1;
    Commit(text);
    return 0;
}

int VEdit::SetCursorIndex(int index)
{
    {
        FrameworkLock guard(Fw().lock);
        m_cursor = index;
    }
    Redraw();
    return 0;
}

int VEdit::CellWidth(const CharIndex& chars, int index) const
{
    if (index >= chars.Count() || (GetFlags() & kPassword))
        return 1;
    return std::max(ControlKit::CharWidth(chars.Char(index)), 1);
}

int VEdit::CellOf(const CharIndex& chars, int from, int index) const
{
    int position = 0;
    for (int i = from; i < index; ++i) {
        int width = CellWidth(chars, i);
        position = ControlKit::FlowStart(position, width, Columns()) + width;
    }
    return ControlKit::FlowStart(position, CellWidth(chars, index), Columns());
}

bool VEdit::CursorVisible(const CharIndex& chars, int from) const
{
    return CellOf(chars, from, m_cursor) + CellWidth(chars, m_cursor) <= Capacity();
}

bool VEdit::Holds(std::string_view text) const
{
    if (!(GetFlags() & kFixedLength))
        return true;
    CharIndex chars(text);
    return CellOf(chars, 0, chars.Count()) <= Capacity();
}

// Positions left behind by a text set from outside are brought back into it.
void VEdit::Normalise(const CharIndex& chars)
{
    int count = chars.Count();
    if (m_cursor < 0 || m_cursor > count)
        m_cursor = 0;
    m_selEnd = std::min(m_selEnd, count - 1);
    if (m_selStart < 0 || m_selStart > m_selEnd)
        ClearSelection();
}

// The first character shown moves just as far as the cursor needs to stay
// in view; a fixed-length field never scrolls and keeps its cursor inside.
void VEdit::FollowCursor(const CharIndex& chars)
{
    if (Capacity() <= 0)
        return;
    if (GetFlags() & kFixedLength) {
        m_scroll = 0;
        while (m_cursor > 0 && !CursorVisible(chars, 0))
            --m_cursor;
        return;
    }
    // Every character takes a cell at least.
    m_scroll = std::clamp(m_scroll, std::max(m_cursor - Capacity() + 1, 0), m_cursor);
    while (m_scroll < m_cursor && !CursorVisible(chars, m_scroll))
        ++m_scroll;
}
