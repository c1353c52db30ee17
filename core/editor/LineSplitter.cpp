#include "editor/LineSplitter.h"

#include <cstring>

namespace {

// The unit at `at` of a text in units of `unit` bytes (little-endian).
unsigned UnitAt(std::string_view bytes, size_t at, size_t unit)
{
    auto low = static_cast<uint8_t>(bytes[at]);
    return unit == 1 ? low : low | static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

// Where the units from `from` on end: the whole units that have arrived.
size_t WholeUnits(std::string_view bytes, size_t from, size_t unit)
{
    return from + (bytes.size() - from) / unit * unit;
}

// The convention of the first line end at or after `from`: CR LF, LF or
// NUL; a lone CR is text.
LineEnd FirstLineEnd(std::string_view bytes, size_t from, size_t unit)
{
    for (size_t at = from; at + unit <= bytes.size(); at += unit) {
        unsigned ch = UnitAt(bytes, at, unit);
        if (ch == '\n')
            return at >= unit && UnitAt(bytes, at - unit, unit) == '\r' ? LineEnd::CrLf
                                                                        : LineEnd::Lf;
        if (ch == 0)
            return LineEnd::Nul;
    }
    return LineEnd::None;
}

// Where the next line end of the convention starts, searching from `from`
// in a line that starts at `start`, or npos.
size_t FindEnd(std::string_view bytes, size_t start, size_t from, LineEnd end, size_t unit)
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
            if (at > start && bytes[at - 1] == '\r')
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
        if (at > start && UnitAt(bytes, at - unit, unit) == '\r')
            return at - unit;
    }
    return std::string_view::npos;
}

} // namespace

void LineSplitter::Feed(std::string_view bytes)
{
    if (m_found == LineEnd::None) {
        m_found = FirstLineEnd(bytes, m_scan, m_unit);
        if (m_found == LineEnd::None) {
            m_scan = WholeUnits(bytes, m_scan, m_unit);
            return;
        }
    }
    size_t endSize = (m_found == LineEnd::CrLf ? 2 : 1) * m_unit;
    for (size_t at;
         (at = FindEnd(bytes, m_start, m_scan, m_found, m_unit)) != std::string_view::npos;
         m_scan = m_start = at + endSize)
        m_lines.Append(EditLine::Borrowed(bytes.substr(m_start, at - m_start), m_found));
    m_scan = WholeUnits(bytes, m_scan, m_unit);
}

LineStore LineSplitter::Finish(std::string_view bytes)
{
    Feed(bytes);
    m_lines.Append(EditLine::Borrowed(bytes.substr(m_start), LineEnd::None));
    return std::move(m_lines);
}
