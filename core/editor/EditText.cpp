#include "editor/EditText.h"

#include <cstring>

namespace {

// A state the text can never be in: saved contents that are gone.
constexpr uint64_t kLostState = UINT64_MAX;

// The unit at `at` of a text in units of `unit` bytes (little-endian).
unsigned UnitAt(std::string_view bytes, size_t at, size_t unit)
{
    auto low = static_cast<uint8_t>(bytes[at]);
    return unit == 1 ? low : low | static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

// The convention of the first line end: CR LF, LF or NUL; a lone CR is text.
LineEnd FirstLineEnd(std::string_view bytes, size_t unit)
{
    for (size_t at = 0; at + unit <= bytes.size(); at += unit) {
        unsigned ch = UnitAt(bytes, at, unit);
        if (ch == '\n')
            return at >= unit && UnitAt(bytes, at - unit, unit) == '\r' ? LineEnd::CrLf
                                                                        : LineEnd::Lf;
        if (ch == 0)
            return LineEnd::Nul;
    }
    return LineEnd::None;
}

// Where the next line end of the convention starts, at or after `from`
// (in a line that starts at `from`), or npos.
size_t FindEnd(std::string_view bytes, size_t from, LineEnd end, size_t unit)
{
    if (unit == 1) {
        char wanted = end == LineEnd::Nul ? '\0' : '\n';
        for (size_t at = from; at < bytes.size(); ++at) {
            const void* hit = std::memchr(bytes.data() + at, wanted, bytes.size() - at);
            if (hit == nullptr)
                return std::string_view::npos;
            at = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
            if (end != LineEnd::CrLf)
                return at;
            if (at > from && bytes[at - 1] == '\r')
                return at - 1;
        }
        return std::string_view::npos;
    }
    unsigned wanted = end == LineEnd::Nul ? 0 : '\n';
    for (size_t at = from; at + unit <= bytes.size(); at += unit) {
        if (UnitAt(bytes, at, unit) != wanted)
            continue;
        if (end != LineEnd::CrLf)
            return at;
        if (at > from && UnitAt(bytes, at - unit, unit) == '\r')
            return at - unit;
    }
    return std::string_view::npos;
}

} // namespace

EditText::EditText() { m_lines.Append(EditLine()); }

EditText EditText::FromBytes(std::unique_ptr<char[]> bytes, size_t size, size_t unitSize)
{
    EditText text;
    text.m_lines = LineStore();
    text.m_bytes = std::move(bytes);
    text.m_unitSize = unitSize;
    text.Split({ text.m_bytes.get(), size });
    return text;
}

void EditText::Split(std::string_view bytes)
{
    LineEnd found = FirstLineEnd(bytes, m_unitSize);
    m_convention = found == LineEnd::None ? LineEnd::Lf : found;
    size_t endSize = EndBytes(found).size();
    size_t start = 0;
    if (found != LineEnd::None) {
        for (size_t at; (at = FindEnd(bytes, start, found, m_unitSize)) != std::string_view::npos;
             start = at + endSize)
            m_lines.Append(EditLine::Borrowed(bytes.substr(start, at - start), found));
    }
    m_lines.Append(EditLine::Borrowed(bytes.substr(start), LineEnd::None));
}

std::string_view EditText::EndBytes(LineEnd end) const
{
    if (m_unitSize == 1)
        return LineEndBytes(end);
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
    if (!m_groupOpen) {
        ++m_group;
        m_groupOpen = true;
    }
    Change change;
    change.first = first;
    change.inserted = inserted;
    change.removed = m_lines.Take(first, count);
    change.cursor = cursor;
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

void EditText::Touch(EditPos cursor) { Record(0, 0, 0, cursor); }

EditPos EditText::Undo()
{
    EditPos cursor;
    uint64_t group = m_undo.empty() ? 0 : m_undo.back().group;
    while (!m_undo.empty() && m_undo.back().group == group) {
        Change change = std::move(m_undo.back());
        m_undo.pop_back();
        m_lines.Take(change.first, change.inserted);
        m_lines.Insert(change.first, std::move(change.removed));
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
    auto bytes = std::make_unique_for_overwrite<char[]>(all.size() + 1);
    std::memcpy(bytes.get(), all.data(), all.size());
    m_undo.clear();
    m_lines = LineStore();
    m_bytes = std::move(bytes);
    m_unitSize = unitSize;
    Split({ m_bytes.get(), all.size() });
    m_savedState = modified ? kLostState : CurrentState();
    m_groupOpen = false;
}
