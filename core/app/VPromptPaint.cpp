// VPrompt: drawing the command line: the prompt path (shortened when it is
// long), ">", and the typed text scrolled so that the cursor stays in view.
#include "app/PromptText.h"
#include "app/VPrompt.h"
#include "platform/Text.h"
#include "ui/ControlKit.h"
#include "ui/OverwriteMode.h"
#include "vantor/CodePage.h"

#include <algorithm>

using ControlKit::CellFlow;
using ControlKit::CharIndex;

namespace {

// A character takes one cell at least, so that the cursor can stand on it.
int CharCells(const CharIndex& chars, int index)
{
    if (index >= chars.Count())
        return 1;
    return std::max(ControlKit::CharWidth(chars.Char(index)), 1);
}

// The cell where character `index` starts when the text is laid from
// character `from` into rows of `columns` cells.
int TextCell(const CharIndex& chars, int from, int index, int columns)
{
    int position = 0;
    for (int i = from; i < index; ++i) {
        int width = CharCells(chars, i);
        position = ControlKit::FlowStart(position, width, columns) + width;
    }
    return ControlKit::FlowStart(position, CharCells(chars, index), columns);
}

void PutChar(CellFlow& flow, std::string_view ch, uint8_t attr)
{
    if (int width = ControlKit::CharWidth(ch); width > 0)
        flow.Put(ch, width, attr);
    else
        flow.PutGlyph(Text::kReplacement, attr);
}

} // namespace

int VPrompt::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    const uint8_t* palette = ColGetPalette();
    uint8_t attr = palette[kPalPrompt];
    Fill(U' ', attr);
    PromptPathView path = ShortenPromptPath(m_path.data(), Width());
    Text::LayCells(path.text, attr, CellAt(0, 0), std::min(path.columns, Width()));
    if (Cell* arrow = CellAt(path.columns, 0))
        *arrow = Cell { U'>', attr, 0, 0 };

    CharIndex chars(GetText());
    if (GetCursorIndex() > chars.Count())
        SetCursorIndex(0);
    int cursor = GetCursorIndex();
    int left = path.columns + 1;
    int columns = std::max(Width() - left, 0);
    int area = columns * Height();
    int scroll = std::clamp(ScrollOffset(), 0, cursor);
    while (scroll < cursor
        && TextCell(chars, scroll, cursor, columns) + CharCells(chars, cursor) > area)
        ++scroll;
    SetScrollOffset(scroll);
    int cell = TextCell(chars, scroll, cursor, columns);
    PlaceCursor(left + (columns > 0 ? cell % columns : 0), columns > 0 ? cell / columns : 0,
        OverwriteMode() ? kCursorOverwrite : kCursorInsert);

    int selStart = -1;
    int selEnd = -1;
    GetSelection(&selStart, &selEnd);
    CellFlow flow(*this, left, 0, columns, Height());
    for (int i = scroll; i < chars.Count() && !flow.Full(); ++i) {
        bool marked = selStart >= 0 && i >= selStart && i <= selEnd;
        PutChar(flow, chars.Char(i), palette[marked ? kPalPromptMarked : kPalPrompt]);
    }
    return 0;
}
