// EditModel: the edits. Each one replaces whole lines of the text, so undo
// can take it back; the cursor ends where the user expects to go on.
#include "editor/EditModel.h"

#include <vector>

namespace {

// The pieces of a text between its line breaks: CR LF, CR or LF.
std::vector<std::string_view> SplitAtBreaks(std::string_view text)
{
    // "a\r\nb\rc\n" gives "a", "b", "c" and "", the last piece being what follows the final break;
    // text without breaks gives one piece, even when empty.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n')
            continue;
        pieces.push_back(text.substr(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string Joined(std::string_view a, std::string_view b)
{
    std::string text;
    text.reserve(a.size() + b.size());
    text.append(a);
    text.append(b);
    return text;
}

} // namespace

void EditModel::Type(char32_t ch, bool overwrite)
{
    // A marked block is replaced by the typed character, and DeleteBlock leaves the cursor at its
    // start.
    DeleteBlock();
    std::string bytes = m_codec.Encode(ch);
    std::string_view text = LineText();
    size_t pos = m_cursor.pos;
    // Overwriting replaces the whole character under the cursor; at the line's end it inserts
    // instead.
    size_t to = overwrite && pos < text.size() ? m_codec.Next(text, pos) : pos;
    ReplaceInLine(pos, to, bytes);
}

void EditModel::Enter()
{
    const EditLine& line = m_text.Line(m_cursor.line);
    std::string_view text = line.Text();
    std::vector<EditLine> parts;
    // The head takes the text's usual line end, and the tail keeps the original one, so a split
    // last line keeps None at the very end.
    parts.push_back(EditLine::Owned(text.substr(0, m_cursor.pos), m_text.Convention()));
    parts.push_back(EditLine::Owned(text.substr(m_cursor.pos), line.End()));
    m_text.Replace(m_cursor.line, 1, std::move(parts), m_cursor);
    m_cursor = { m_cursor.line + 1, 0 };
}

void EditModel::Backspace()
{
    // With a block marked, only the block goes.
    if (DeleteBlock())
        return;
    if (m_cursor.pos > 0) {
        // Prev gives the start of the character before the cursor, so a multibyte character is
        // removed whole.
        ReplaceInLine(m_codec.Prev(LineText(), m_cursor.pos), m_cursor.pos, {});
    } else if (m_cursor.line > 0) {
        // At a line's start the line joins the one above, and the cursor lands at the joint.
        JoinWithNext(m_cursor.line - 1);
    } else {
        m_text.Touch(m_cursor);
    }
}

bool EditModel::Delete()
{
    if (DeleteBlock())
        return true;
    std::string_view text = LineText();
    if (m_cursor.pos < text.size()) {
        ReplaceInLine(m_cursor.pos, m_codec.Next(text, m_cursor.pos), {});
        // Removing one character keeps the line count, which the false result reports.
        return false;
    }
    // At a line's end the next line is pulled up; on the last line nothing is removed.
    if (m_cursor.line + 1 < m_text.LineCount())
        JoinWithNext(m_cursor.line);
    else
        m_text.Touch(m_cursor);
    return true;
}

// The line and its line end go; the last line is only emptied.
void EditModel::DeleteLine()
{
    size_t line = m_cursor.line;
    // Marking from the line's start to the next line's start makes DeleteBlock remove the line
    // together with its line end.
    if (line + 1 < m_text.LineCount())
        Mark({ line, 0 }, { line + 1, 0 });
    else
        Mark({ line, 0 }, { line, LineText().size() });
    // An empty last line gives an empty range, which Mark turns into no block, so the cursor only
    // goes to the line's start.
    if (!DeleteBlock()) {
        m_cursor.pos = 0;
        m_text.Touch(m_cursor);
    }
}

// The first line keeps what stands before the block, followed by what
// stands after it in the last line, whose line end it takes.
bool EditModel::DeleteBlock()
{
    if (!m_block)
        return false;
    // The block is copied before being reset, and the reset comes first so a failing Replace
    // leaves no stale block.
    Block block = *m_block;
    m_block.reset();
    // `last` refers into the text, so its bytes and end are copied into the new line before
    // Replace runs.
    const EditLine& last = m_text.Line(block.end.line);
    std::string text = Joined(
        LineText(block.begin.line).substr(0, block.begin.pos), last.Text().substr(block.end.pos));
    std::vector<EditLine> lines;
    lines.push_back(EditLine::Owned(text, last.End()));
    m_text.Replace(
        block.begin.line, block.end.line - block.begin.line + 1, std::move(lines), m_cursor);
    m_cursor = block.begin;
    return true;
}

void EditModel::InsertText(std::string_view utf8)
{
    // Whether a block went decides below if an empty insert still counts as an edit.
    bool deleted = DeleteBlock();
    std::vector<std::string_view> pieces = SplitAtBreaks(utf8);
    if (pieces.size() == 1) {
        if (!utf8.empty())
            ReplaceInLine(m_cursor.pos, m_cursor.pos, m_codec.FromUtf8(utf8));
        else if (!deleted)
            m_text.Touch(m_cursor);
        return;
    }
    // The first piece ends the cursor line's head; the last one goes before
    // its tail, which keeps the line's own line end.
    const EditLine& line = m_text.Line(m_cursor.line);
    std::string_view text = line.Text();
    LineEnd convention = m_text.Convention();
    std::vector<EditLine> lines;
    lines.reserve(pieces.size());
    lines.push_back(EditLine::Owned(
        Joined(text.substr(0, m_cursor.pos), m_codec.FromUtf8(pieces.front())), convention));
    for (size_t k = 1; k + 1 < pieces.size(); ++k)
        lines.push_back(EditLine::Owned(m_codec.FromUtf8(pieces[k]), convention));
    std::string lastPiece = m_codec.FromUtf8(pieces.back());
    lines.push_back(EditLine::Owned(Joined(lastPiece, text.substr(m_cursor.pos)), line.End()));
    EditPos before = m_cursor;
    m_text.Replace(m_cursor.line, 1, std::move(lines), before);
    // Inserting "x\ny\nz" at {4,2} in "abcd" gives lines "abx", "y" and "zcd", and the cursor goes
    // to {6,1}.
    m_cursor = { before.line + pieces.size() - 1, lastPiece.size() };
}

bool EditModel::Undo()
{
    if (!m_text.CanUndo())
        return false;
    // The position Undo gives is cut to the text and aligned to the current code page.
    m_cursor = Clamp(m_text.Undo());
    m_block.reset();
    return true;
}

void EditModel::ReplaceInLine(size_t from, size_t to, std::string_view bytes)
{
    const EditLine& line = m_text.Line(m_cursor.line);
    std::string_view text = line.Text();
    std::string changed;
    // The size assumes `to` is not before `from`, both within the line.
    changed.reserve(text.size() - (to - from) + bytes.size());
    changed.append(text.substr(0, from));
    changed.append(bytes);
    changed.append(text.substr(to));
    // The changed line keeps its line end.
    m_text.ReplaceLine(m_cursor.line, EditLine::Owned(changed, line.End()), m_cursor);
    m_cursor.pos = from + bytes.size();
}

void EditModel::JoinWithNext(size_t line)
{
    const EditLine& next = m_text.Line(line + 1);
    std::string_view head = LineText(line);
    // The cursor lands at the joint: "ab" joined with "cd" puts it at byte 2.
    size_t joint = head.size();
    std::vector<EditLine> joined;
    // The joined line takes the next line's end, so joining the last two lines keeps None.
    joined.push_back(EditLine::Owned(Joined(head, next.Text()), next.End()));
    m_text.Replace(line, 2, std::move(joined), m_cursor);
    m_cursor = { line, joint };
}
