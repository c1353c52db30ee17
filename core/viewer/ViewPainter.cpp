/*
 * Draws the viewer into a caller-owned cell grid of m_width × m_height. PaintText blanks rows 1
 * onward and picks a painter by mode. NoWrap and Wrap turn RowWalker's per-character visits into
 * Put calls, and Fold merges combining marks into the glyph before them. Hex reads up to 16 bytes
 * per row through FileWindow and lays out the offset, the byte or unit digits and one glyph cell
 * per byte. PaintStatus fills row 0 at fixed distances from the right edge.
 */
#include "viewer/ViewPainter.h"

#include "platform/Text.h"
#include "vantor/CodePage.h"
#include "viewer/FileWindow.h"
#include "viewer/RowWalker.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// The hex layout: the offset, two blanks, sixteen bytes in groups of four
// with a bar between groups, a blank, then a cell per byte.
constexpr int kOffsetDigits = 8;
constexpr int kBytesColumn = 10;
constexpr int kCharsColumn = 64;
constexpr int kRowBytes = 16;

// Each byte takes three cells and each full group of four adds two for the " |" gap. Example: byte
// 5 is in group 1, so its column is 10 + 15 + 2 = 27.
int ByteColumn(int k) { return kBytesColumn + 3 * k + 2 * (k / 4); }
// UTF-16 units take six cells, with the gap after every two units. Example: unit 2 sits at 10 + 12
// + 2 = 24, just after the bar at BarColumn(1) = 22.
int UnitColumn(int k) { return kBytesColumn + 6 * k + 2 * (k / 2); }
int BarColumn(int group) { return kBytesColumn + 12 * group + 2 * (group - 1); }

// One digit, plus one for each further nonzero 4-bit step. Example: 0xFF gives 2, and 0x100000000
// gives 9.
int HexDigits(uint64_t value)
{
    int digits = 1;
    while (value >>= 4)
        ++digits;
    return digits;
}

std::string Hex(uint64_t value, int digits)
{
    char text[24];
    // The zero padding only widens the text; a value longer than `digits` is printed whole.
    std::snprintf(text, sizeof text, "%0*" PRIX64, digits, value);
    return text;
}

} // namespace

ViewColours ViewColours::FromPalette()
{
    const uint8_t* palette = ColGetPalette();
    return { palette[kPalViewerText], palette[kPalViewerStatus], palette[kPalViewerMarker],
        palette[kPalViewerFound] };
}

void ViewPainter::Put(Cell* row, int x, char32_t ch, int width, uint8_t attr)
{
    // A character that would cross either edge is dropped, not clipped, so a wide glyph at the
    // last column leaves the cells unchanged.
    if (x < 0 || x + width > m_width)
        return;
    // A wide character partly overwritten leaves a blank half.
    if (row[x].wide == 2 && x > 0)
        row[x - 1] = Cell { U' ', row[x - 1].attr, 0, 0 };
    // If the last cell being replaced was the left half (wide 1) of a pair, its right half beyond
    // the write is blanked as well.
    if (row[x + width - 1].wide == 1 && x + width < m_width)
        row[x + width] = Cell { U' ', row[x + width].attr, 0, 0 };
    if (width == 2) {
        row[x] = Cell { ch, attr, 1, 0 };
        row[x + 1] = Cell { U' ', attr, 2, 0 };
    } else {
        row[x] = Cell { ch, attr, 0, 0 };
    }
}

void ViewPainter::Fold(Cell* row, int x, char32_t mark)
{
    char32_t composed = Text::Compose(row[x].ch, mark);
    // The composed character is kept only when its width matches the glyph's, so every column
    // after it stays in place.
    if (composed != 0 && Text::Width(composed) == Text::Width(row[x].ch))
        row[x].ch = composed;
}

void ViewPainter::PutAscii(Cell* row, int x, std::string_view text, uint8_t attr)
{
    for (char c : text) {
        if (x >= 0 && x < m_width)
            Put(row, x, static_cast<char32_t>(c), 1, attr);
        ++x;
    }
}

void ViewPainter::PaintText(FileWindow& file, const ViewState& state)
{
    // Row 0 is left for PaintStatus.
    for (int y = 1; y < m_height; ++y)
        std::fill(Row(y), Row(y) + m_width, Cell { U' ', m_colours.text, 0, 0 });
    if (state.mode == ViewState::Hex)
        PaintHex(file, state);
    else if (state.mode == ViewState::Wrap)
        PaintWrap(file, state);
    else
        PaintNoWrap(file, state);
}

void ViewPainter::PaintNoWrap(FileWindow& file, const ViewState& state)
{
    TextCodec codec(state.codePage);
    TextModel model(file, codec, state.top);
    RowWalker rows(model, state.top, 0);
    int offset = state.columnOffset;
    for (int y = 1; y < m_height; ++y) {
        Cell* row = Row(y);
        int last = -1; // column of the last glyph put, for marks that follow
        auto visit = [&](const TextChar& ch, int64_t pos, int column) {
            int x = column - offset;
            if (ch.kind == TextChar::Mark) {
                if (last >= 0)
                    Fold(row, last, ch.ch);
                return true;
            }
            // A tab starting past the edge, or a glyph that would not fit whole, puts ► in the
            // last column, and returning false ends the visits for this row.
            if ((ch.kind == TextChar::Tab && x >= m_width)
                || (ch.kind == TextChar::Glyph && x + ch.width > m_width)) {
                Put(row, m_width - 1, kMoreRight, 1, m_colours.marker);
                return false;
            }
            last = -1;
            if (ch.kind == TextChar::Glyph && x >= 0) {
                Put(row, x, ch.ch, ch.width, state.Marked(pos) ? m_colours.found : m_colours.text);
                last = x;
            }
            // Every character that ends past the offset means text lies off to the left, so ◄ is
            // written over column 0. `last` is cleared if it pointed there, so that a following
            // mark never folds into the arrow.
            if (offset > 0 && RowWalker::Advance(ch, column) > offset) {
                Put(row, 0, kMoreLeft, 1, m_colours.marker);
                last = last == 0 ? -1 : last;
            }
            return true;
        };
        if (!rows.Row(visit))
            break;
    }
}

void ViewPainter::PaintWrap(FileWindow& file, const ViewState& state)
{
    TextCodec codec(state.codePage);
    TextModel model(file, codec, state.top);
    RowWalker rows(model, state.top, m_width);
    for (int y = 1; y < m_height; ++y) {
        Cell* row = Row(y);
        int last = -1;
        auto visit = [&](const TextChar& ch, int64_t pos, int column) {
            if (ch.kind == TextChar::Mark) {
                if (last >= 0)
                    Fold(row, last, ch.ch);
            } else if (ch.kind == TextChar::Glyph && column + ch.width <= m_width) {
                Put(row, column, ch.ch, ch.width,
                    state.Marked(pos) ? m_colours.found : m_colours.text);
                last = column;
            } else {
                last = -1;
            }
            return true;
        };
        if (!rows.Row(visit))
            break;
    }
}

void ViewPainter::PaintHex(FileWindow& file, const ViewState& state)
{
    int64_t size = file.Size();
    // The largest offset shown is size - 1, so files up to 4 GiB keep 8 digits. A file of
    // 0x100000010 bytes needs 9, and `shift` then moves every later column right by one.
    int digits
        = std::max(kOffsetDigits, HexDigits(static_cast<uint64_t>(std::max<int64_t>(size - 1, 0))));
    for (int y = 1; y < m_height; ++y) {
        // Row y shows the 16 bytes from top + 16·(y - 1); rows past the end stay blank.
        int64_t offset = state.top + kRowBytes * int64_t { y - 1 };
        if (offset >= size)
            break;
        PaintHexRow(Row(y), file, state, offset, digits);
    }
}

void ViewPainter::PaintHexRow(
    Cell* row, FileWindow& file, const ViewState& state, int64_t offset, int offsetDigits)
{
    int shift = offsetDigits - kOffsetDigits;
    uint8_t attr = m_colours.text;
    PutAscii(row, 0, Hex(static_cast<uint64_t>(offset), offsetDigits), attr);
    // Fewer than 16 only on the last row of the file.
    int count = static_cast<int>(std::min<int64_t>(kRowBytes, file.Size() - offset));
    int bytes[kRowBytes];
    for (int k = 0; k < count; ++k)
        bytes[k] = file.At(offset + k);
    TextCodec codec(state.codePage);
    for (int group = 1; group < 4; ++group) {
        // A bar is drawn once the group before it is full, so a row of exactly 4 bytes still shows
        // the first bar.
        if (count >= 4 * group)
            PutAscii(row, shift + BarColumn(group), "|", attr);
    }
    for (int k = 0; k < count; ++k) {
        // A negative value from At ends the row at that byte.
        if (bytes[k] < 0)
            break;
        // In Unicode pages, bytes pair little-endian into units shown at the odd byte, so 3A then
        // 26 shows as 263A. A lone last byte shows as two digits in the right half of its unit's
        // cell.
        if (!codec.IsUnicode())
            PutAscii(row, shift + ByteColumn(k), Hex(static_cast<uint8_t>(bytes[k]), 2), attr);
        else if (k % 2 == 1)
            PutAscii(row, shift + UnitColumn(k / 2), Hex(bytes[k] << 8 | bytes[k - 1], 4), attr);
        else if (k + 1 == count)
            PutAscii(
                row, shift + UnitColumn(k / 2) + 2, Hex(static_cast<uint8_t>(bytes[k]), 2), attr);
        // The glyph column starts at 64 plus the shift; a narrower window cuts it.
        int x = shift + kCharsColumn + k;
        if (x < m_width) {
            Put(row, x, codec.HexGlyph(static_cast<uint8_t>(bytes[k])), 1,
                state.Marked(offset + k) ? m_colours.found : attr);
        }
    }
}

void ViewPainter::PaintStatus(std::string_view path, const ViewState& state, int64_t size)
{
    Cell* row = Row(0);
    std::fill(row, row + m_width, Cell { U' ', m_colours.status, 0, 0 });
    // Below 50 columns the status row stays blank.
    if (m_width < 50)
        return;
    uint8_t attr = m_colours.status;
    PutAscii(row, 0, "View: ..", attr);
    // A path that fits in m_width - 46 cells is laid from column 6, over the "..". Otherwise only
    // the tail that fits in m_width - 49 cells follows "View: ..". Example: at width 60 that is 11
    // cells, so "/name/x.txt".
    if (Text::Width(path) < m_width - 46) {
        Text::LayCells(path, attr, row + 6, m_width - 46);
    } else {
        Text::Fit tail = Text::FitEnd(path, m_width - 49);
        Text::LayCells(path.substr(path.size() - tail.bytes), attr, row + 8, m_width - 49);
    }
    static const char* const kModes[] = { "Mode: NoWrap", "Mode: Wrap", "Mode: Hex" };
    // Clamping keeps an out-of-range mode inside kModes.
    PutAscii(row, m_width - 40, kModes[std::clamp(state.mode, 0, 2)], attr);
    char text[32];
    std::snprintf(text, sizeof text, "Col:%5d", state.columnOffset);
    PutAscii(row, m_width - 27, text, attr);
    if (state.codePage == TextCodec::kUnicode)
        std::snprintf(text, sizeof text, "UniCode");
    else
        std::snprintf(text, sizeof text, "CP%5d", state.codePage);
    PutAscii(row, m_width - 17, text, attr);
    // The product is taken in 128 bits so top × 100 cannot overflow. Example: top 500 of 1000
    // bytes gives 50 + 1 = 51. An empty file gives 0 at top 0, and the result is clamped to 0–999.
    int64_t percent = size > 0
        ? static_cast<int64_t>(static_cast<__int128>(state.top) * 100 / size) + 1
        : state.top * 100;
    std::snprintf(text, sizeof text, "%3" PRId64 "%%", std::clamp<int64_t>(percent, 0, 999));
    PutAscii(row, m_width - 9, text, attr);
}
