// VEditor: drawing the text, the marked block and the status line.
#include "editor/VEditor.h"
#include "platform/Text.h"
#include "ui/OverwriteMode.h"
#include "vantor/CodePage.h"

#include <algorithm>
#include <cstdio>

namespace {

// Narrower windows show no status but the blank row.
constexpr int kStatusMinWidth = 50;

} // namespace

int VEditor::Paint()
{
    m_dirty = false;
    m_lastPaint = std::chrono::steady_clock::now();
    int column = m_model.CursorColumn() - m_model.ColumnOffset();
    int row = static_cast<int>(m_model.Cursor().line - m_model.Top()) + 1;
    PlaceCursor(column, row, OverwriteMode() ? kCursorOverwrite : kCursorInsert);
    Fill(U' ', ColGet(kPalEditorText));
    size_t line = m_model.Top();
    for (int k = 1; k < Height() && line < m_model.Text().LineCount(); ++k, ++line)
        PaintLine(k, line);
    PaintStatus();
    return 0;
}

// One row: the line's characters from the column offset on; a wide
// character cut by either edge shows as blanks.
void VEditor::PaintLine(int row, size_t line)
{
    std::string_view text = m_model.Text().Text(line);
    const EditCodec& codec = m_model.Codec();
    int offset = m_model.ColumnOffset();
    int width = Width();
    uint8_t textAttr = ColGet(kPalEditorText);
    uint8_t blockAttr = ColGet(kPalEditorBlock);
    EditPos begin = m_model.BlockBegin();
    EditPos end = m_model.BlockEnd();
    bool marked = m_model.HasBlock() && line >= begin.line && line <= end.line;
    int column = 0;
    for (size_t pos = 0; pos < text.size() && column < offset + width;) {
        EditCodec::Glyph glyph = codec.Decode(text, pos);
        int next = EditCodec::Advance(glyph, column);
        bool inBlock = marked && EditPos { line, pos } >= begin && EditPos { line, pos } < end;
        uint8_t attr = inBlock ? blockAttr : textAttr;
        bool whole = column >= offset && next <= offset + width;
        for (int c = std::max(column, offset); c < std::min(next, offset + width); ++c) {
            Cell* cell = CellAt(c - offset, row);
            cell->attr = attr;
            if (glyph.tab || !whole)
                continue;
            cell->ch = c == column ? glyph.ch : U' ';
            cell->wide = glyph.width == 2 ? (c == column ? 1 : 2) : 0;
        }
        column = next;
        pos += glyph.size;
    }
    // A block across lines also covers the rest of its rows.
    if (marked && begin.line != end.line && line != end.line) {
        for (int c = std::max(column - offset, 0); c < width; ++c)
            CellAt(c, row)->attr = blockAttr;
    }
}

void VEditor::PaintStatus()
{
    int width = Width();
    uint8_t attr = ColGet(kPalEditorStatus);
    for (int c = 0; c < width; ++c)
        *CellAt(c, 0) = Cell { U' ', attr, 0, 0 };
    if (width < kStatusMinWidth)
        return;
    std::string_view path = GetText();
    // The path ends a column before the code page.
    if (Text::Width(path) < width - 42) {
        PutText(0, 0, "Edit: ");
        PutText(6, 0, path);
    } else {
        PutText(0, 0, "Edit: ..");
        Text::Fit tail = Text::FitEnd(path, width - 45);
        PutText(8, 0, path.substr(path.size() - tail.bytes));
    }
    char number[64];
    // Five digits (65001) fit between the path and the modified mark.
    std::snprintf(number, sizeof number, "CP:%d", m_model.Codec().CodePage());
    PutText(width - 36, 0, number);
    if (m_model.Text().Modified())
        PutText(width - 28, 0, "*");
    static constexpr const char* kEnds[] = { "", "D", "U", "Z" };
    PutText(width - 27, 0, kEnds[static_cast<int>(m_model.Text().Convention())]);
    int length = std::snprintf(
        number, sizeof number, "L:%5zu/%zu", m_model.Cursor().line + 1, m_model.Text().LineCount());
    PutText(width - 25, 0, number);
    // Long line numbers push the column on rather than being cut; the clock
    // keeps the last five columns.
    int columnAt = std::max(width - 12, width - 25 + length + 1);
    std::snprintf(number, sizeof number, "C:%4d", m_model.CursorColumn() + 1);
    PutText(columnAt, 0, number);
}

// UTF-8 text into a row from column `x`, as far as the window goes.
void VEditor::PutText(int x, int row, std::string_view text)
{
    if (x < 0 || x >= Width())
        return;
    Cell* cells = CellAt(x, row);
    Text::LayCells(text, cells->attr, cells, Width() - x);
}
