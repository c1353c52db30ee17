// An edit field: a line (or a block of rows read as one run) of UTF-8 text
// with a cursor, a marked range, scrolling and the clipboard.
//
// Positions (cursor, scroll offset, selection) count characters: a scalar
// with the combining marks that follow it, or one byte that is not valid
// UTF-8. Sizes on the screen count display columns, so a wide character
// takes two cells and is never shown cut in half. Typing follows the
// process-wide overwrite mode (ui/OverwriteMode.h), which Insert toggles.
// The command line derives from this class.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

#include <string>
#include <string_view>

namespace ControlKit {
class CharIndex;
}

class VEdit : public VWnd {
public:
    // Every key goes to the owner and no cursor is shown.
    static constexpr uint32_t kReadOnly = 0x08;
    // No scrolling: the text holds at most as many columns as the field has
    // cells.
    static constexpr uint32_t kFixedLength = 0x200;
    // Every character shows as "*" and nothing is copied to the clipboard.
    static constexpr uint32_t kPassword = 0x400;

    int Paint() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;

    // The marked range, both ends included; start -1 when nothing is marked.
    virtual int GetSelection(int* start, int* end);
    // An end of -1 or past the text means the last character; a start of -1
    // (or past the text) clears the selection. Redraws.
    virtual int SetSelection(int start, int end);
    // Removes the marked characters; -1 when nothing is marked.
    virtual int DeleteSelection();

    int SetCursorIndex(int index);
    int GetCursorIndex() const { return m_cursor; }

protected:
    // Lays the text into the cells from column `left` of the first row to
    // the window's end, scrolled so that the cursor is in view, and places
    // the cursor there; `attr` for the text, `markedAttr` for the marked
    // characters while the field has the focus. What lies before `left` is
    // the caller's.
    void PaintText(int left, uint8_t attr, uint8_t markedAttr);

    bool HasSelection() const { return m_selStart >= 0; }
    void ClearSelection() { m_selStart = m_selEnd = -1; }

private:
    enum class Action { None, Backspace, Home, End, Insert, Delete, Left, Right };

    static Action ActionOf(uint8_t code);
    int CellWidth(const ControlKit::CharIndex& chars, int index) const;
    // The cell where character `index` starts when the text is laid from
    // character `from` (the cell after the text for the end of the text).
    int CellOf(const ControlKit::CharIndex& chars, int from, int index) const;
    bool CursorVisible(const ControlKit::CharIndex& chars, int from) const;
    bool Holds(std::string_view text) const;
    // The text's columns on each row and its cells in all.
    int Columns() const { return Width() - m_textLeft; }
    int Capacity() const { return Columns() * Height(); }
    void Normalise(const ControlKit::CharIndex& chars);
    void FollowCursor(const ControlKit::CharIndex& chars);

    struct Marks {
        int cursor;
        int selStart;
        int selEnd;
    };
    Marks SaveMarks() const { return { m_cursor, m_selStart, m_selEnd }; }
    void RestoreMarks(Marks marks);

    // Editing steps on a draft of the text; Commit stores it and redraws.
    void Commit(const std::string& text);
    void HandleAction(Action action, KeyEvent key, std::string& text);
    void Type(char32_t ch, std::string& text);
    bool RemoveSelection(std::string& text);
    // Replaces characters [from, to); returns the byte offset after `with`.
    static size_t Replace(std::string& text, int from, int to, std::string_view with);
    void Copy(const std::string& text) const;
    void Paste(std::string& text);
    void Cut(std::string& text);
    void MoveCursor(const std::string& text, bool forward, bool byWord);
    void UpdateSelection(int before, int after, bool extend);

    int m_cursor = 0;
    int m_scroll = 0;
    int m_selStart = -1;
    int m_selEnd = -1;
    // Where the text starts on the first row (PaintText).
    int m_textLeft = 0;
};
