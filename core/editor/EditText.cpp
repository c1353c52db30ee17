/*
 * Builds a text from bytes through a LineSplitter whose lines point into the ByteBlock the text
 * keeps, and saves it by appending each line and its end bytes. Every change goes through Record,
 * which takes the replaced lines out of the store onto the undo stack together with a fresh state
 * number and the current group number. Undo pops every change of the newest group and puts the
 * removed lines back. Modified compares the state of the newest undo step with the one saved.
 */
#include "editor/EditText.h"

#include <cstring>

namespace {

// A state the text can never be in: saved contents that are gone.
constexpr uint64_t kLostState = UINT64_MAX;

} // namespace

// A new text starts with one empty line, so LineCount is at least 1 from the start.
EditText::EditText() { m_lines.Append(EditLine()); }

EditText EditText::FromBytes(ByteBlock bytes, size_t size, size_t unitSize)
{
    LineSplitter split(unitSize);
    split.Feed({ bytes.Data(), size });
    return FromSplit(std::move(bytes), size, std::move(split));
}

EditText EditText::FromSplit(ByteBlock bytes, size_t size, LineSplitter split)
{
    EditText text;
    text.m_unitSize = split.UnitSize();
    text.m_lines = split.Finish({ bytes.Data(), size });
    // A text with no line end found gets LF for the lines added to it.
    text.m_convention = split.Found() == LineEnd::None ? LineEnd::Lf : split.Found();
    text.m_bytes = std::move(bytes);
    return text;
}

std::string_view EditText::EndBytes(LineEnd end) const
{
    if (m_unitSize == 1)
        return LineEndBytes(end);
    // A UTF-16 line end is each byte followed by a zero byte, so CR LF takes 4 bytes. A line
    // without an end gets no bytes.
    switch (end) {
    case LineEnd::CrLf: return { "\r\0\n\0", 4 };
    case LineEnd::Lf: return { "\n\0", 2 };
    case LineEnd::Nul: return { "\0\0", 2 };
    case LineEnd::None: break;
    }
    return {};
}

uint64_t EditText::ByteSize() const
{
    uint64_t size = 0;
    m_lines.ForEach(0, [&](const EditLine& line) {
        size += line.Size() + EndBytes(line.End()).size();
        return true;
    });
    return size;
}

std::string EditText::Bytes() const
{
    std::string bytes;
    bytes.reserve(ByteSize());
    m_lines.ForEach(0, [&](const EditLine& line) {
        bytes.append(line.Text());
        bytes.append(EndBytes(line.End()));
        return true;
    });
    return bytes;
}

EditText::Change& EditText::Record(size_t first, size_t count, size_t inserted, EditPos cursor)
{
    // The first change after BeginGroup, Undo or MarkSaved opens a new group.
    if (!m_groupOpen) {
        ++m_group;
        m_groupOpen = true;
    }
    Change change;
    change.first = first;
    change.inserted = inserted;
    // Take moves the replaced lines into the step, which is what Undo puts back.
    change.removed = m_lines.Take(first, count);
    change.cursor = cursor;
    // State numbers only ever grow, so no two steps share one, and a state that is gone from the
    // stack is never matched again.
    change.state = m_nextState++;
    change.group = m_group;
    m_undo.push_back(std::move(change));
    return m_undo.back();
}

void EditText::Replace(size_t first, size_t count, std::vector<EditLine> lines, EditPos cursor)
{
    Record(first, count, lines.size(), cursor);
    m_lines.Insert(first, std::move(lines));
}

void EditText::ReplaceLine(size_t index, EditLine line, EditPos cursor)
{
    // Undoing the last change brings back what stood before this line's
    // earlier state too, so the step it recorded covers both.
    if (m_groupOpen && !m_undo.empty()) {
        const Change& last = m_undo.back();
        // The line is written in place only when the newest step is in the open group, is not the
        // saved state, and inserted this very line. For example, Replace(0, 1, "ONE") followed by
        // ReplaceLine(0, "ONE!") stays one step, and undoing it brings "one" back.
        if (last.group == m_group && last.state != m_savedState && index >= last.first
            && index < last.first + last.inserted) {
            m_lines.At(index) = std::move(line);
            return;
        }
    }
    std::vector<EditLine> lines;
    lines.push_back(std::move(line));
    Replace(index, 1, std::move(lines), cursor);
}

// An empty step still moves the current state on, so Modified becomes true.
void EditText::Touch(EditPos cursor) { Record(0, 0, 0, cursor); }

EditPos EditText::Undo()
{
    EditPos cursor;
    // An empty stack gives group 0; no step has that number, because Record raises the group
    // before it first uses one.
    uint64_t group = m_undo.empty() ? 0 : m_undo.back().group;
    while (!m_undo.empty() && m_undo.back().group == group) {
        Change change = std::move(m_undo.back());
        m_undo.pop_back();
        m_lines.Take(change.first, change.inserted);
        m_lines.Insert(change.first, std::move(change.removed));
        // Steps are popped newest first, so the cursor returned is the one from the group's first
        // change.
        cursor = change.cursor;
    }
    m_groupOpen = false;
    return cursor;
}

void EditText::MarkSaved()
{
    m_savedState = CurrentState();
    m_groupOpen = false;
}

void EditText::Resplit(size_t unitSize)
{
    bool modified = Modified();
    std::string all = Bytes();
    ByteBlock bytes = ByteBlock::Allocate(all.size());
    std::memcpy(bytes.Data(), all.data(), all.size());
    *this = FromBytes(std::move(bytes), all.size(), unitSize);
    // A text that was modified gets a saved state no step can reach, because the new text starts
    // with an empty undo stack. An unmodified text matches its new state of 0.
    m_savedState = modified ? kLostState : CurrentState();
    m_groupOpen = false;
}
