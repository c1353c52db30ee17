#include "ui/VStatic.h"

#include "ui/ControlKit.h"

#include <algorithm>

using ControlKit::CellFlow;

namespace {

// A tab can only come from a name put into the text (language texts hold
// none): it shows as a mark, like any control, not as a blank.
bool IsBlank(char c) { return c == ' '; }

// The columns a text takes in one row: a blank counts one, "\n" nothing.
int TextColumns(std::string_view text)
{
    int columns = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = ControlKit::CharEnd(text, at);
        if (text[at] != '\n')
            columns += IsBlank(text[at]) ? 1 : ControlKit::CharWidth(text.substr(at, end - at));
        at = end;
    }
    return columns;
}

size_t WordEnd(std::string_view text, size_t at)
{
    while (at < text.size() && !IsBlank(text[at]) && text[at] != '\n')
        at = ControlKit::CharEnd(text, at);
    return at;
}

} // namespace

int VStatic::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    TakeParentColours();
    std::string_view text = GetText();
    CellFlow flow(*this, 0, 0, Width(), Height());
    int length = TextColumns(text);
    if (GetFlags() & kCentred)
        flow.MoveTo(std::max(flow.Cells() / 2 - length / 2, 0));
    Flow(text, flow, length < flow.Cells());
    return 0;
}

// Blanks in the colours of the parent's cells beneath, so the text shows on
// the dialog's background whatever it is.
void VStatic::TakeParentColours()
{
    VWnd* parent = GetParent();
    VRec rect;
    GetRect(&rect);
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            Cell* cell = CellAt(x, y);
            const Cell* below = parent ? parent->CellAt(rect.x + x, rect.y + y) : nullptr;
            *cell = Cell { U' ', below ? below->attr : cell->attr, 0, 0 };
        }
    }
}

void VStatic::Flow(std::string_view text, CellFlow& flow, bool wrapWords)
{
    // A row filled to its last column has moved the flow on already, so a
    // "\n" right after it starts no empty row; one after another "\n" does.
    bool afterBreak = true;
    for (size_t at = 0; at < text.size() && !flow.Full();) {
        if (text[at] == '\n') {
            if (flow.Column() != 0 || afterBreak)
                flow.NextRow();
            afterBreak = true;
            ++at;
            continue;
        }
        afterBreak = false;
        if (IsBlank(text[at])) {
            flow.MoveTo(flow.Position() + 1);
            ++at;
            continue;
        }
        size_t end = WordEnd(text, at);
        PutWord(text.substr(at, end - at), flow, wrapWords);
        at = end;
    }
}

// A word that would reach the row's last column starts the next row,
// unless it is too long for any row or there is no next row: then it is
// broken at the row's end.
void VStatic::PutWord(std::string_view word, CellFlow& flow, bool wrapWords)
{
    int width = TextColumns(word);
    bool reachesLastColumn = width >= flow.Columns() - flow.Column();
    bool fitsARow = width < flow.Columns();
    bool nextRowExists = flow.Row() + 1 < flow.Rows();
    if (wrapWords && reachesLastColumn && fitsARow && nextRowExists)
        flow.NextRow();
    PutChars(word, flow);
}

// Each character keeps the colour its cell took from the parent.
void VStatic::PutChars(std::string_view text, CellFlow& flow)
{
    for (size_t at = 0; at < text.size();) {
        size_t end = ControlKit::CharEnd(text, at);
        std::string_view ch = text.substr(at, end - at);
        at = end;
        int width = ControlKit::CharWidth(ch);
        if (width == 0)
            continue;
        int start = ControlKit::FlowStart(flow.Position(), width, flow.Columns());
        if (!flow.Put(ch, width, flow.AttrAt(start)))
            return;
    }
}
