// What the controls share: characters as the user sees them, captions with
// "~" hot keys, laying characters into a window's cells, and handing keys
// and focus changes on.
#pragma once

#include "vantor/Console.h"
#include "vantor/KeyEvent.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VWnd;

namespace ControlKit {

// A character is one scalar (or one byte that is not valid UTF-8) with the
// combining marks that follow it: the unit the cursor moves by, deletion
// removes and a cell shows. Returns where the character starting at `at`
// ends.
size_t CharEnd(std::string_view text, size_t at);
// The display columns of a character: 0 for a control or a lone mark.
int CharWidth(std::string_view ch);

// The characters of a text, by index.
class CharIndex {
public:
    explicit CharIndex(std::string_view text);

    int Count() const { return static_cast<int>(m_starts.size()) - 1; }
    // The byte offset of character `index`; the text's length for Count().
    size_t Start(int index) const { return m_starts[static_cast<size_t>(index)]; }
    std::string_view Char(int index) const;
    // The first character that starts at `offset` or after it (Count() for
    // the end).
    int IndexAt(size_t offset) const;
    // Whether character `index` belongs to a word.
    bool IsWord(int index) const;

private:
    std::string_view m_text;
    std::vector<size_t> m_starts;
};

// Letters and digits of any script, and bytes that are not valid UTF-8
// (most likely letters of a legacy code page).
bool IsWordChar(char32_t ch, bool valid);
// Control characters (C0, DEL, C1), which fields show or store as blanks.
bool IsControl(char32_t ch);

// The columns a caption takes on the screen: its tildes are not shown.
int CaptionWidth(std::string_view caption);
// True when a tilde in the caption marks a character equal to `typed`,
// both upper-cased.
bool HasHotKey(std::string_view caption, char32_t typed);

// Where a character of `width` columns starting at `position` of a run of
// rows `columns` wide is put: there, or at the start of the next row when it
// would be cut at the row's end.
int FlowStart(int position, int width, int columns);

// Lays characters one after another into a block of a window's cells, the
// rows read as one run; a wide character never straddles two rows.
class CellFlow {
public:
    CellFlow(VWnd& window, int left, int top, int columns, int rows);

    int Cells() const { return m_columns * m_rows; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int Position() const { return m_position; }
    int Column() const { return m_columns > 0 ? m_position % m_columns : 0; }
    int Row() const { return m_columns > 0 ? m_position / m_columns : 0; }
    bool Full() const { return m_position >= Cells(); }
    void MoveTo(int position) { m_position = position; }
    void NextRow() { m_position = (Row() + 1) * m_columns; }
    // The attribute of the cell at a position of the run.
    uint8_t AttrAt(int position);

    // Puts a character of `width` columns (1 or 2); false, writing nothing,
    // when it does not fit any more.
    bool Put(std::string_view ch, int width, uint8_t attr);
    bool PutGlyph(char32_t glyph, uint8_t attr);

private:
    Cell* CellOf(int position);

    VWnd& m_window;
    int m_left;
    int m_top;
    int m_columns;
    int m_rows;
    int m_position = 0;
};

// Lays a caption from the flow's position: a tilde is not shown and gives
// the character after it `hotAttr`; characters that do not fit are cut.
void LayCaption(std::string_view caption, uint8_t attr, uint8_t hotAttr, CellFlow& flow);

// The clipboard's whole text; empty when it holds none.
std::string ClipboardText();

// Keys a control does not use go to its owner.
int PassToOwner(VWnd& control, KeyEvent key);
// Characters that arrived inside a bracketed paste never press anything.
inline bool IsPasted(KeyEvent key) { return key.value & KeyEvent::kPasted; }
// A Space typed by the user (not pasted): presses buttons and check boxes.
bool IsSpacePress(KeyEvent key);
// The base class's SetFocus, then a redraw when the focus is lost, for
// controls that look different with the focus.
int SetFocusRedrawing(VWnd& control, int activate);

} // namespace ControlKit
