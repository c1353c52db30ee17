// EditModel: the cursor, its moves, the block and the window over the text.
#include "editor/EditModel.h"

#include <algorithm>

EditModel::EditModel(EditText text, int codePage)
    : m_text(std::move(text))
    , m_codec(codePage)
{ }

void EditModel::SetCodePage(int codePage)
{
    m_codec = EditCodec(codePage);
    // Lines are split again only when the unit size differs, as between UTF-16 and a byte code
    // page.
    if (m_codec.UnitSize() != m_text.UnitSize())
        m_text.Resplit(m_codec.UnitSize());
    // The block's ends sat on boundaries of the old code page, so the block is dropped.
    m_block.reset();
    m_cursor = Clamp(m_cursor);
    // The line count may have changed with Resplit, so the top is cut to the last line again.
    m_top = std::min(m_top, m_text.LineCount() - 1);
    ScrollToCursor();
}

void EditModel::SetView(int width, int rows)
{
    // Keeping both at least 1 keeps m_rows - 1 and column - m_width + 1 in ScrollToCursor from
    // going negative.
    m_width = std::max(width, 1);
    m_rows = std::max(rows, 1);
    ScrollToCursor();
}

int EditModel::CursorColumn() const { return m_codec.ColumnOf(LineText(), m_cursor.pos); }

void EditModel::Place(EditPos cursor, size_t top)
{
    m_cursor = Clamp(cursor);
    // The top is cut to the last line before being compared with the cursor.
    m_top = std::min(top, m_text.LineCount() - 1);
    // A cursor outside the rows shown takes the first row.
    if (m_cursor.line < m_top || m_cursor.line > m_top + static_cast<size_t>(m_rows) - 1)
        m_top = m_cursor.line;
    ScrollToCursor();
}

EditPos EditModel::Clamp(EditPos pos) const
{
    pos.line = std::min(pos.line, m_text.LineCount() - 1);
    // Align moves the byte position onto a character boundary of the cut line.
    pos.pos = m_codec.Align(LineText(pos.line), pos.pos);
    return pos;
}

void EditModel::Mark(EditPos from, EditPos to)
{
    // Ends are kept ordered, and an empty range means no block.
    if (to < from)
        std::swap(from, to);
    if (from == to)
        m_block.reset();
    else
        m_block = Block { from, to };
}

std::string EditModel::BlockText() const
{
    if (!m_block)
        return {};
    const Block& block = *m_block;
    std::string bytes;
    for (size_t line = block.begin.line; line <= block.end.line; ++line) {
        std::string_view text = LineText(line);
        size_t from = line == block.begin.line ? block.begin.pos : 0;
        size_t to = line == block.end.line ? block.end.pos : text.size();
        bytes.append(m_codec.ToUtf8(text.substr(from, to - from)));
        if (line != block.end.line)
            bytes += '\n';
    }
    return bytes;
}

void EditModel::Left(bool word)
{
    // At a line's start the cursor goes to the previous line's end; a plain move stops there, and
    // a word move goes on skipping.
    if (m_cursor.pos == 0) {
        if (m_cursor.line == 0)
            return;
        --m_cursor.line;
        End();
        if (!word)
            return;
    } else if (!word) {
        m_cursor.pos = m_codec.Prev(LineText(), m_cursor.pos);
        return;
    }
    // A word move skips blanks before the cursor, then the word itself, so it lands on that word's
    // start.
    while (SkipWord(false, false)) { }
    while (SkipWord(false, true)) { }
}

void EditModel::Right(bool word)
{
    if (m_cursor.pos >= LineText().size()) {
        if (m_cursor.line + 1 >= m_text.LineCount())
            return;
        m_cursor = { m_cursor.line + 1, 0 };
        // The next line's first word starts where its blanks end.
        while (word && SkipWord(true, false)) { }
        return;
    }
    if (!word) {
        m_cursor.pos = m_codec.Next(LineText(), m_cursor.pos);
        return;
    }
    // A word move skips the rest of the current word, then the blanks after it, so it lands on the
    // next word's start.
    while (SkipWord(true, true)) { }
    while (SkipWord(true, false)) { }
}

// Steps over one character next to the cursor when it is (`word`) or is
// not a word character; false when there is none such.
bool EditModel::SkipWord(bool forward, bool word)
{
    std::string_view text = LineText();
    // Backwards, the character examined is the one just before the cursor.
    size_t at = forward ? m_cursor.pos : m_codec.Prev(text, m_cursor.pos);
    if (forward ? at >= text.size() : m_cursor.pos == 0)
        return false;
    if (m_codec.Decode(text, at).word != word)
        return false;
    m_cursor.pos = forward ? m_codec.Next(text, at) : at;
    return true;
}

void EditModel::Up()
{
    if (m_cursor.line == 0)
        return;
    --m_cursor.line;
    // The byte position is only cut to the shorter line; FollowUp later restores the column.
    m_cursor.pos = std::min(m_cursor.pos, LineText().size());
}

void EditModel::Down()
{
    if (m_cursor.line + 1 >= m_text.LineCount())
        return;
    ++m_cursor.line;
    m_cursor.pos = std::min(m_cursor.pos, LineText().size());
}

void EditModel::PageUp()
{
    size_t step = static_cast<size_t>(m_rows - 1);
    m_top -= std::min(m_top, step);
    m_cursor.line -= std::min(m_cursor.line, step);
    m_cursor.pos = std::min(m_cursor.pos, LineText().size());
}

void EditModel::PageDown()
{
    size_t step = static_cast<size_t>(m_rows - 1);
    size_t last = m_text.LineCount() - 1;
    m_cursor.line = std::min(m_cursor.line + step, last);
    // The top moves only when more than a page of lines lies from it to the end.
    if (m_text.LineCount() - m_top > step)
        m_top += step;
    m_cursor.pos = std::min(m_cursor.pos, LineText().size());
}

void EditModel::TextEnd()
{
    m_cursor.line = m_text.LineCount() - 1;
    End();
}

void EditModel::WindowBottom()
{
    m_cursor.line = std::min(m_top + static_cast<size_t>(m_rows - 1), m_text.LineCount() - 1);
    End();
}

void EditModel::GoToLine(long long number)
{
    long long last = static_cast<long long>(m_text.LineCount()) - 1;
    m_cursor.line = static_cast<size_t>(std::clamp(number - 1, 0LL, last));
    m_cursor.pos = std::min(m_cursor.pos, LineText().size());
}

void EditModel::FollowUp(EditPos before, int beforeColumn, bool vertical, BlockRule rule)
{
    // When a vertical move left the byte position unchanged on another line, the position is taken
    // from the old display column instead, so tabs or multibyte characters do not shift the
    // column.
    if (vertical && m_cursor.line != before.line && m_cursor.pos == before.pos)
        m_cursor.pos = m_codec.PositionAt(LineText(), beforeColumn);
    // Clamp runs after the column mapping, which may leave a position off a boundary.
    m_cursor = Clamp(m_cursor);
    if (rule == BlockRule::Extend)
        ExtendBlock(Clamp(before));
    else if (rule == BlockRule::Unmark)
        m_block.reset();
    ScrollToCursor();
}

// The end of the block where the cursor stood follows it; the other end
// stays.
void EditModel::ExtendBlock(EditPos before)
{
    EditPos fixed = before;
    if (m_block)
        fixed = before == m_block->begin ? m_block->end : m_block->begin;
    // With no block, the old cursor is the fixed end: Shift+Right from {0,2} marks {0,2} to {0,3}.
    Mark(fixed, m_cursor);
}

void EditModel::ScrollToCursor()
{
    int column = CursorColumn();
    // A cursor that went left of the window brings it back to the line's
    // start when it fits the first screen, so no text is left hidden there.
    if (column < m_offset)
        m_offset = column < m_width ? 0 : column;
    else if (column >= m_offset + m_width)
        m_offset = column - m_width + 1;
    size_t last = m_top + static_cast<size_t>(m_rows) - 1;
    if (m_cursor.line > last)
        m_top = m_cursor.line - static_cast<size_t>(m_rows) + 1;
    else if (m_cursor.line < m_top)
        m_top = m_cursor.line;
}
