// VMenu: painting the bar and the framed list.
#include "platform/Text.h"
#include "ui/MenuText.h"
#include "ui/VMenu.h"
#include "vantor/CodePage.h"

#include <algorithm>

namespace {

// Palette entries of menus.
enum MenuColour { kNormal = 0, kHotKey = 1, kDisabled = 2, kCurrent = 3, kCurrentHotKey = 4 };

// The palette is indexed by MenuColour.
uint8_t Colour(MenuColour entry) { return ColGetPalette()[entry]; }

constexpr int kSingleLineTop = 8 + 1;
constexpr uint8_t kSubmenuArrow = 0x10;
constexpr uint8_t kCheckMark = 0xFB;
constexpr uint8_t kMoreAbove = 0x18;
constexpr uint8_t kMoreBelow = 0x19;

// SetChar writes only the character and keeps the cell's colours. It does nothing when given a
// null cell.
void SetChar(Cell* cell, char32_t ch)
{
    if (cell != nullptr)
        cell->ch = ch;
}

} // namespace

int VMenu::Paint()
{
    // The fill first clears everything to blanks in the normal colour, and the bar or the list is
    // drawn over it.
    Fill(U' ', Colour(kNormal));
    if (IsVertical())
        PaintVertical();
    else
        PaintBar();
    return 0;
}

// Items side by side from the second column, each between two blanks; the
// bar ends with the first item that does not fit.
void VMenu::PaintBar()
{
    // Columns count through the cells as one flat run of Width() × Height(), so a bar taller than
    // one row carries on into the next row.
    Cell* cells = CellAt(0, 0);
    int size = Width() * Height();
    int column = 1;
    for (int i = 0; cells != nullptr && i < ItemCount(); ++i) {
        const VMenuItem& item = m_items[i];
        if (item.flags & kItemSeparator) {
            // A separator takes two columns and puts '|' in the second one: at column 5 the bar
            // gets '|' at 6 and goes on at 7.
            if (column + 1 < size)
                cells[column + 1].ch = U'|';
            column += 2;
            continue;
        }
        // The fit test uses the full text width, and the first item that fails ends the bar, so no
        // later item is drawn.
        if (column + Text::Width(item.text) + 2 > size)
            break;
        bool current = i == m_current;
        uint8_t attr = Colour(current ? kCurrent : kNormal);
        uint8_t hot = Colour(current ? kCurrentHotKey : kHotKey);
        int shown = MenuText::Shown(item.text, MenuText::Markers::Every);
        // An item showing 4 columns at column 1 fills cells 1 to 6, lays its text in 2 to 5, and
        // leaves the next item at column 7.
        std::fill_n(cells + column, shown + 2, Cell { U' ', attr, 0, 0 });
        MenuText::Lay(item.text, MenuText::Markers::Every, attr, hot, cells + column + 1, shown);
        column += shown + 2;
    }
}

// The column of the bar item's leading blank.
int VMenu::BarColumn(int index) const
{
    int column = 1;
    // The column is summed the same way PaintBar sums it, so a drop-down opens under its item.
    // With a first item showing 4 columns, index 1 gives 1 + 4 + 2 = 7.
    for (int i = 0; i < index; ++i) {
        const VMenuItem& item = m_items[i];
        if (!(item.flags & kItemSeparator))
            column += MenuText::Shown(item.text, MenuText::Markers::Every);
        column += 2;
    }
    return column;
}

void VMenu::PaintVertical()
{
    // Scrolling first makes sure the rows drawn below include the current item.
    KeepCurrentShown();
    DrawFrame(1, Colour(kNormal), 0);
    int rows = Rows();
    for (int row = 0; row < rows && m_firstShown + row < ItemCount(); ++row)
        PaintItemRow(m_firstShown + row, row + 1);
    if (rows == 0)
        return;
    // The scroll marks go in the right frame column, on the first and the last item rows.
    if (m_firstShown > 0)
        SetChar(CellAt(Width() - 1, 1), Text::Cp437(kMoreAbove));
    if (m_firstShown + rows < ItemCount())
        SetChar(CellAt(Width() - 1, rows), Text::Cp437(kMoreBelow));
}

// Scrolls just enough to show the current item, and never past the last
// item while rows would stay empty.
void VMenu::KeepCurrentShown()
{
    // With 5 rows and 12 items, a current item of 9 while the first shown is 0 moves the first
    // shown to 9 - 5 + 1 = 5.
    int rows = Rows();
    if (m_current >= 0 && m_current < ItemCount() && rows > 0) {
        if (m_current < m_firstShown)
            m_firstShown = m_current;
        if (m_current > m_firstShown + rows - 1)
            m_firstShown = m_current - rows + 1;
    }
    // The clamp keeps the first shown between 0 and max(items - rows, 0): 7 for 12 items in 5
    // rows, and 0 when every item fits.
    m_firstShown = std::clamp(m_firstShown, 0, std::max(ItemCount() - rows, 0));
}

void VMenu::PaintItemRow(int index, int y)
{
    const VMenuItem& item = m_items[index];
    int w = Width();
    // A separator runs the whole width, with tees where it meets the frame.
    if (item.flags & kItemSeparator) {
        for (int x = 0; x < w; ++x)
            SetChar(CellAt(x, y), FrameGlyph(kSingleLineTop));
        SetChar(CellAt(0, y), FrameGlyph(kFrameTeeLeft));
        SetChar(CellAt(w - 1, y), FrameGlyph(kFrameTeeRight));
        return;
    }
    bool current = index == m_current;
    // The current colour wins over the disabled one, so a disabled current item shows as current.
    uint8_t attr = Colour(current ? kCurrent : (item.flags & kItemDisabled) ? kDisabled : kNormal);
    uint8_t hot = Colour(current ? kCurrentHotKey : kHotKey);
    for (int x = 1; x < w - 1; ++x)
        *CellAt(x, y) = Cell { U' ', attr, 0, 0 };
    // The text fills columns 2 to w - 3; a key name after a tab ends in w - 3.
    int end = w - 2;
    std::string_view text = item.text;
    if (size_t tab = text.find('\t'); tab != text.npos) {
        std::string_view right = text.substr(tab + 1);
        // FitEnd keeps the tail of the key name that fits. With w = 20 and "Ctrl+S", end goes from
        // 18 to 12, so the name takes columns 12 to 17 and the text columns 2 to 11.
        Text::Fit fit = Text::FitEnd(right, std::max(end - 2, 0));
        end -= fit.columns;
        if (fit.columns > 0)
            Text::LayCells(
                right.substr(right.size() - fit.bytes), attr, CellAt(end, y), fit.columns);
        text = text.substr(0, tab);
    }
    // The text is drawn only when at least one column is left for it after the key name.
    if (end > 2)
        MenuText::Lay(text, MenuText::Markers::First, attr, hot, CellAt(2, y), end - 2);
    // The submenu arrow uses column w - 2 and the check mark uses column 1, both outside the
    // text's columns.
    if (item.flags & kItemSubmenu)
        SetChar(CellAt(w - 2, y), Text::Cp437(kSubmenuArrow));
    if (item.flags & kItemChecked)
        SetChar(CellAt(1, y), Text::Cp437(kCheckMark));
}
