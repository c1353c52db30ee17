// ViewPainter: draws the viewer into a grid of cells: the status line in
// row 0 and the text rows below it, in NoWrap, Wrap or Hex mode.
//
// Text rows start blank in the text colour. In NoWrap mode a line that goes
// on past the right edge ends in the marker ► and a row with text scrolled
// off to the left begins with ◄. The found text takes its own colour. The
// hex rows take 80 columns (more for offsets past 4 GiB, which take all
// their digits); a narrower window cuts them.
#pragma once

#include "vantor/Console.h"
#include "viewer/ViewState.h"

#include <string_view>

class FileWindow;

struct ViewColours {
    uint8_t text = 0x1B;
    uint8_t status = 0x3F;
    uint8_t marker = 0x1E;
    uint8_t found = 0x30;

    // The palette's entries for the viewer, as they are now.
    static ViewColours FromPalette();
};

class ViewPainter {
public:
    ViewPainter(Cell* cells, int width, int height, const ViewColours& colours)
        : m_cells(cells)
        , m_width(width)
        , m_height(height)
        , m_colours(colours)
    { }

    // Rows 1 to height - 1 from the state's top. In Hex mode the top must
    // be a multiple of 16.
    void PaintText(FileWindow& file, const ViewState& state);
    void PaintStatus(std::string_view path, const ViewState& state, int64_t size);

    static constexpr char32_t kMoreRight = U'\u25BA';
    static constexpr char32_t kMoreLeft = U'\u25C4';

private:
    Cell* Row(int y) { return m_cells + static_cast<size_t>(y) * m_width; }
    void PaintNoWrap(FileWindow& file, const ViewState& state);
    void PaintWrap(FileWindow& file, const ViewState& state);
    void PaintHex(FileWindow& file, const ViewState& state);
    void PaintHexRow(
        Cell* row, FileWindow& file, const ViewState& state, int64_t offset, int offsetDigits);
    // Puts `ch` (width 1 or 2) at column x of a row, replacing what was
    // there, halves of wide characters included.
    void Put(Cell* row, int x, char32_t ch, int width, uint8_t attr);
    // Folds a zero-width mark into the glyph at column x when they compose.
    static void Fold(Cell* row, int x, char32_t mark);
    void PutAscii(Cell* row, int x, std::string_view text, uint8_t attr);

    Cell* m_cells;
    int m_width;
    int m_height;
    ViewColours m_colours;
};
