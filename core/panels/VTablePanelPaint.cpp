// VTablePanel: painting the table.
#include "panels/PanelHost.h"
#include "panels/PanelText.h"
#include "panels/VTablePanel.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/CodePage.h"
#include "vantor/Util.h"

#include <algorithm>

namespace {

constexpr uint8_t kHorizontalLine = 0xC4;
constexpr uint8_t kVerticalLine = 0xB3;
constexpr uint8_t kUpTee = 0xC1;
constexpr uint8_t kRightPointer = 0x10;
constexpr uint8_t kLeftPointer = 0x11;

// The byte offset at which `text` goes on after `columns` display columns.
// A wide character that straddles the point is skipped whole, and so are
// the marks that combine with the last character skipped.
size_t SkipColumns(std::string_view text, int columns)
{
    size_t at = 0;
    for (int skipped = 0; at < text.size() && skipped < columns;) {
        Text::Char c = Text::Decode(text.substr(at));
        skipped += Text::Width(c.ch);
        at += c.size;
    }
    while (at < text.size()) {
        Text::Char c = Text::Decode(text.substr(at));
        if (Text::Width(c.ch) != 0)
            break;
        at += c.size;
    }
    return at;
}

} // namespace

int VTablePanel::Paint()
{
    VPanel::Paint();
    m_directoryMarker = ResText(kStrDirectoryMarker);
    m_parentMarker = ResText(kStrParentMarker);
    int columnWidth = (Width() - 1) / m_panelColumns;
    m_titlesRow = Settings().showTitles ? 1 : 0;
    int separator = Height() - m_infoRows - 2;
    for (int x = 1; separator > 0 && x < Width() - 1; ++x)
        PutChar(x, separator, Text::Cp437(kHorizontalLine));
    int rowsPerColumn = Height() - m_titlesRow - m_infoRows - 3;
    KeepCursorOnPage(rowsPerColumn);
    int shown = ShownFields(columnWidth);
    int automatic = AutomaticWidth(columnWidth, shown);
    DrawLines(columnWidth, automatic, shown, separator);
    std::vector<Span> spans = FieldSpans(columnWidth, automatic, shown);
    if (m_titlesRow != 0 && Height() - m_infoRows > 3)
        DrawHeaders(columnWidth, spans);
    if (rowsPerColumn > 0 && columnWidth > 0)
        DrawRows(columnWidth, spans, rowsPerColumn);
    return 0;
}

void VTablePanel::KeepCursorOnPage(int rowsPerColumn)
{
    if (m_cursor < 0)
        m_cursor = m_top = 0;
    m_top = std::clamp(m_top, 0, m_cursor);
    m_rowsPerColumn = std::max(rowsPerColumn, 1);
    if (m_cursor >= m_top + PageRows())
        m_top = m_cursor - PageRows() + 1;
}

// The first `shown` fields; the others do not fit beside the first one's
// minimum.
int VTablePanel::ShownFields(int columnWidth) const
{
    int shown = FieldCount();
    if (m_firstFieldMinimum <= 0 || m_fields.empty() || m_fields[0].width != 0)
        return shown;
    while (shown > 1 && AutomaticWidth(columnWidth, shown) < m_firstFieldMinimum)
        --shown;
    return shown;
}

// What the automatic fields among the first `shown` share of the panel
// column, equally.
int VTablePanel::AutomaticWidth(int columnWidth, int shown) const
{
    int used = 0;
    int automatic = 0;
    for (int i = 0; i < shown; ++i) {
        used += m_fields[i].width + 1;
        automatic += m_fields[i].width == 0 ? 1 : 0;
    }
    return std::max((columnWidth - used) / std::max(automatic, 1), 0);
}

// The last field, and any field that would reach past the panel column,
// takes the rest of the column but one cell.
std::vector<VTablePanel::Span> VTablePanel::FieldSpans(
    int columnWidth, int automatic, int shown) const
{
    std::vector<Span> spans;
    int offset = 0;
    for (int i = 0; i < shown; ++i) {
        int width = m_fields[i].width != 0 ? m_fields[i].width : automatic;
        if (i + 1 == shown || offset + width > columnWidth - 1)
            width = columnWidth - offset - 1;
        width = std::max(width, 0);
        spans.push_back({ offset, width });
        offset += width + 1;
    }
    return spans;
}

// The lines between fields and between panel columns, joining the
// separator line with up-tees.
void VTablePanel::DrawLines(int columnWidth, int automatic, int shown, int separator)
{
    std::vector<int> lines;
    int x = 0;
    for (int i = 0; i + 1 < shown; ++i) {
        x += (m_fields[i].width != 0 ? m_fields[i].width : automatic) + 1;
        if (x > 0 && x < columnWidth)
            lines.push_back(x);
    }
    for (int y = 1; y <= separator; ++y) {
        char32_t glyph = Text::Cp437(y == separator ? kUpTee : kVerticalLine);
        for (int c = 0; c < m_panelColumns; ++c) {
            for (int line : lines)
                PutChar(c * columnWidth + line, y, glyph);
            if ((c + 1) * columnWidth < Width() - 1)
                PutChar((c + 1) * columnWidth, y, glyph);
        }
    }
}

void VTablePanel::DrawHeaders(int columnWidth, const std::vector<Span>& spans)
{
    uint8_t attr = ColGet(kPalPanelHeader);
    for (int c = 0; c < m_panelColumns; ++c) {
        for (size_t i = 0; i < spans.size(); ++i) {
            int x = c * columnWidth + 1 + spans[i].offset;
            int width = spans[i].width;
            if (width <= 0)
                continue;
            FillCells(x, 1, width, attr);
            std::string_view header = m_fields[i].header;
            Text::Fit fit = Text::FitStart(header, width);
            int start = fit.bytes < header.size() ? x : x + width / 2 - fit.columns / 2;
            PutText(start, 1, header.substr(0, fit.bytes), width, attr);
        }
    }
}

// Rows run down the first panel column, then the next; the cursor bar
// covers its whole panel column. Afterwards the name scroll is lowered so
// that it never passes the end of the longest name on the page.
void VTablePanel::DrawRows(int columnWidth, const std::vector<Span>& spans, int rowsPerColumn)
{
    bool active = IsActive();
    int longest = -1;
    int page = rowsPerColumn * m_panelColumns;
    for (int drawn = 0, row = m_top; row < RowCount() && drawn < page; ++row, ++drawn) {
        int x = drawn / rowsPerColumn * columnWidth + 1;
        int y = FirstRowLine() + drawn % rowsPerColumn;
        for (int field = 0; field < static_cast<int>(spans.size()); ++field) {
            if (spans[field].width <= 0)
                continue;
            int length = DrawCell(row, field, x + spans[field].offset, y, spans[field].width);
            if (field == 0)
                longest = std::max(longest, length);
        }
        if (active && row == m_cursor) {
            bool selected = IsRowSelected(row);
            RecolourCells(x, y, columnWidth - 1,
                ColGet(selected ? kPalPanelSelectedCursor : kPalPanelCursor));
        }
    }
    if (longest >= 0 && !spans.empty())
        m_nameScroll = std::min(m_nameScroll, std::max(longest - spans[0].width, 0));
}

// Returns the display width of a text cell's whole text.
int VTablePanel::DrawCell(int row, int field, int x, int y, int width)
{
    uint8_t attr = IsRowSelected(row) ? ColGet(kPalPanelSelected) : RowColour(row);
    FillCells(x, y, width, attr);
    if (m_fields[field].kind == FieldKind::Number) {
        DrawNumber(CellNumber(row, field), x, y, width, attr);
        return 0;
    }
    std::string_view text = CellText(row, field);
    if (field == 0)
        return DrawName(text, x, y, width, attr);
    int length = Text::Width(text);
    Text::Fit fit = Text::FitStart(text, width);
    PutText(x, y, text.substr(0, fit.bytes), width, attr);
    if (length > width)
        PutChar(x + width, y, U'}');
    return length;
}

// A name too long for its field shows the part from the name scroll on,
// with "{" before the field when something is hidden on the left and "}"
// after it when something is hidden on the right; once the rest fits, the
// name's end is shown.
int VTablePanel::DrawName(std::string_view text, int x, int y, int width, uint8_t attr)
{
    int length = Text::Width(text);
    if (length <= width) {
        PutText(x, y, text, width, attr);
        return length;
    }
    std::string_view rest = text.substr(SkipColumns(text, m_nameScroll));
    if (!rest.empty() && Text::Width(rest) > width) {
        if (m_nameScroll != 0)
            PutChar(x - 1, y, U'{');
        PutText(x, y, rest.substr(0, Text::FitStart(rest, width).bytes), width, attr);
        PutChar(x + width, y, U'}');
    } else {
        PutText(x, y, text.substr(text.size() - Text::FitEnd(text, width).bytes), width, attr);
        PutChar(x - 1, y, U'{');
    }
    return length;
}

void VTablePanel::DrawNumber(uint64_t value, int x, int y, int width, uint8_t attr)
{
    if (value == kParentMarker || value == kDirectoryMarker) {
        DrawMarker(value == kParentMarker, x, y, width, attr);
    } else {
        std::string digits(static_cast<size_t>(width), ' ');
        int length
            = FormatNumber(digits.data(), width, value, kNumberSeparators | kNumberRightAlign);
        if (length > 0)
            PutText(x, y, std::string_view(digits).substr(0, length), width, attr);
    }
}

// The parent marker points outwards, the directory marker inwards.
void VTablePanel::DrawMarker(bool parent, int x, int y, int width, uint8_t attr)
{
    if (width < 2)
        return;
    const std::string& text = parent ? m_parentMarker : m_directoryMarker;
    PutChar(x, y, Text::Cp437(parent ? kLeftPointer : kRightPointer));
    PutChar(x + width - 1, y, Text::Cp437(parent ? kRightPointer : kLeftPointer));
    int inner = width - 2;
    Text::Fit fit = Text::FitStart(text, inner);
    int start = x + 1 + inner / 2 - fit.columns / 2;
    PutText(start, y, std::string_view(text).substr(0, fit.bytes), inner, attr);
}

void VTablePanel::PutChar(int x, int y, char32_t ch)
{
    if (Cell* cell = CellAt(x, y))
        *cell = Cell { ch, cell->attr, 0, 0 };
}

void VTablePanel::PutText(int x, int y, std::string_view text, int columns, uint8_t attr)
{
    columns = std::min(columns, Width() - x);
    if (Cell* cells = CellAt(x, y); cells != nullptr && columns > 0)
        Text::LayCells(text, attr, cells, columns);
}

void VTablePanel::FillCells(int x, int y, int count, uint8_t attr)
{
    count = std::min(count, Width() - x);
    if (Cell* cells = CellAt(x, y); cells != nullptr && count > 0)
        std::fill_n(cells, count, Cell { U' ', attr, 0, 0 });
}

void VTablePanel::RecolourCells(int x, int y, int count, uint8_t attr)
{
    count = std::min(count, Width() - x);
    Cell* cells = CellAt(x, y);
    for (int i = 0; cells != nullptr && i < count; ++i)
        cells[i].attr = attr;
}
