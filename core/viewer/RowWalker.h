// RowWalker: the rows of the text as the viewer draws them. In NoWrap mode
// a row is a line; in Wrap mode a line is also folded before a character
// that would not fit the width (a tab that starts at or after the width
// goes to the next row too). Drawing and moving both walk rows with it, so
// a move always lands where a drawn row begins.
#pragma once

#include "viewer/TextCursor.h"

class RowWalker {
public:
    // `wrapWidth` 0 means NoWrap.
    RowWalker(const TextModel& model, int64_t pos, int wrapWidth)
        : m_cursor(model, pos)
        , m_width(wrapWidth)
    { }

    // Where the current row starts.
    int64_t Pos() const { return m_cursor.Pos(); }

    // Walks the current row, calling visit(ch, pos, column) for every
    // glyph, mark and tab on it; a visit that returns false skips the rest
    // of the line unseen (NoWrap only). Afterwards Pos() is the next row's
    // start. False when the file ended before the row did: no row follows.
    template<typename Visit> bool Row(Visit visit)
    {
        int column = 0;
        for (;;) {
            const TextChar& next = m_cursor.Peek();
            switch (next.kind) {
            case TextChar::End: return false;
            case TextChar::LineEnd: m_cursor.Take(); return true;
            case TextChar::Tab:
                if (m_width > 0 && column >= m_width)
                    return true;
                break;
            case TextChar::Glyph:
                if (m_width > 0 && column > 0 && column + next.width > m_width)
                    return true;
                break;
            case TextChar::Mark: break;
            }
            if (!visit(next, m_cursor.Pos(), column))
                return m_cursor.SkipLine();
            column = Advance(next, column);
            m_cursor.Take();
        }
    }

    // Walks over the current row unseen.
    bool Skip()
    {
        if (m_width == 0)
            return m_cursor.SkipLine();
        return Row([](const TextChar&, int64_t, int) { return true; });
    }

    // The column after `ch` when it starts at `column`.
    static int Advance(const TextChar& ch, int column)
    {
        if (ch.kind == TextChar::Tab)
            return (column / kTab + 1) * kTab;
        return column + ch.width;
    }

    static constexpr int kTab = 8;

private:
    TextCursor m_cursor;
    int m_width;
};
