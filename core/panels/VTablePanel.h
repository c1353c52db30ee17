// VTablePanel: a panel that shows a table. Rows run down one or more panel
// columns side by side; each row is made of fields of fixed or automatic
// width, under a row of headers, above a separator line and an information
// area. The table is filled by a subclass and drawn here, with the cursor
// bar and the selection colours; the cursor keys move the cursor.
#pragma once

#include "panels/VPanel.h"
#include "vantor/Export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VTablePanel : public VPanel {
public:
    enum class FieldKind : uint8_t { Text = 1, Number = 4 };
    struct Field {
        int width = 0; // columns; 0 = automatic
        FieldKind kind = FieldKind::Text;
        std::string header;
    };
    // Number cells with these values show the directory and the parent
    // directory markers instead of a number.
    static constexpr uint64_t kDirectoryMarker = ~uint64_t { 0 };
    static constexpr uint64_t kParentMarker = ~uint64_t { 0 } - 1;

    // The index of the cursor's row.
    int GetCurPos() const;
    int Paint() override;
    // 0 when the key moved the cursor or the name, 1 when it was not used.
    int OnKey(KeyEvent key) override;

    // The rows: those added below, unless a subclass makes them itself
    // from what it shows (then it overrides all five).
    virtual int RowCount() const { return static_cast<int>(m_rowColours.size()); }
    virtual bool IsRowSelected(int row) const { return m_rowSelected[row] != 0; }
    // The colour the row is drawn in when it is not selected.
    virtual uint8_t RowColour(int row) const { return m_rowColours[row]; }
    // A text cell; the text stays valid until the next call.
    virtual std::string_view CellText(int row, int field) const;
    virtual uint64_t CellNumber(int row, int field) const { return CellOf(row, field).number; }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    int PanelColumns() const { return m_panelColumns; }
    int Top() const { return m_top; }
    int NameScroll() const { return m_nameScroll; }

protected:
    // Building the table: clear it, give the layout, then add the rows one
    // by one, each followed by exactly one cell per field. A subclass that
    // makes its rows itself gives only the layout.
    void ClearTable();
    // A first field of automatic width gets at least `firstFieldMinimum`
    // columns where the panel allows: the fields on its right are left out,
    // the last first, until it has them.
    void SetLayout(int panelColumns, std::vector<Field> fields, int firstFieldMinimum = 0);
    void ReserveRows(int rows);
    void AddRow(uint8_t colour, bool selected);
    void AddTextCell(std::string_view text);
    void AddNumberCell(uint64_t value);

    void SetRowSelected(int row, bool selected) { m_rowSelected[row] = selected ? 1 : 0; }
    // Rows per panel column and per page, as the last Paint laid them out
    // (at least 1 each).
    int RowsPerColumn() const { return m_rowsPerColumn; }
    int PageRows() const { return m_rowsPerColumn * m_panelColumns; }
    // Row of the first line below the headers.
    int FirstRowLine() const { return m_titlesRow + 1; }
    int TitlesRow() const { return m_titlesRow; }

    // Drawing helpers for Paint, clipped to the plane. PutChar keeps the
    // cell's colour; PutText lays UTF-8 text into at most `columns` cells.
    void PutChar(int x, int y, char32_t ch);
    void PutText(int x, int y, std::string_view text, int columns, uint8_t attr);
    void FillCells(int x, int y, int count, uint8_t attr);
    void RecolourCells(int x, int y, int count, uint8_t attr);
    // The directory (or parent) marker: the text centred between two
    // pointer glyphs at the field's ends.
    void DrawMarker(bool parent, int x, int y, int width, uint8_t attr);

    int m_cursor = 0;
    int m_top = 0;
    int m_nameScroll = 0; // columns of field 0 scrolled out of sight on the left
    int m_infoRows = 1; // rows below the separator line

private:
    // A number or a slice of m_cellText, as the field's kind says; kept
    // small, since a large directory makes hundreds of thousands of cells.
    union TableCell {
        uint64_t number;
        struct {
            uint32_t offset;
            uint32_t length;
        } text;
    };
    // Where a field sits within its panel column.
    struct Span {
        int offset; // from the column's first inner cell
        int width;
    };

    const TableCell& CellOf(int row, int field) const
    {
        return m_cells[static_cast<size_t>(row) * m_fields.size() + field];
    }

    // Painting (VTablePanelPaint.cpp).
    void KeepCursorOnPage(int rowsPerColumn);
    int ShownFields(int columnWidth) const;
    int AutomaticWidth(int columnWidth, int shown) const;
    std::vector<Span> FieldSpans(int columnWidth, int automatic, int shown) const;
    void DrawLines(int columnWidth, int automatic, int shown, int separator);
    void DrawHeaders(int columnWidth, const std::vector<Span>& spans);
    void DrawRows(int columnWidth, const std::vector<Span>& spans, int rowsPerColumn);
    int DrawCell(int row, int field, int x, int y, int width);
    int DrawName(std::string_view text, int x, int y, int width, uint8_t attr);
    void DrawNumber(uint64_t value, int x, int y, int width, uint8_t attr);

    // Keys (VTablePanel.cpp).
    bool MoveVertically(uint8_t code, bool modified);
    bool MoveSideways(uint8_t code, uint32_t mods);
    void MoveLeft();
    void MoveRight();

    int m_panelColumns = 1;
    int m_titlesRow = 1;
    int m_rowsPerColumn = 1;
    std::vector<Field> m_fields;
    int m_firstFieldMinimum = 0;
    std::vector<TableCell> m_cells;
    std::string m_cellText;
    std::vector<uint8_t> m_rowColours;
    std::vector<uint8_t> m_rowSelected;
    // The marker texts, loaded by each Paint.
    std::string m_directoryMarker;
    std::string m_parentMarker;
};
