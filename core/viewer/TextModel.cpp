#include "viewer/TextModel.h"

#include "viewer/FileWindow.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t MultipleAtOrAbove(int64_t pos)
{
    int64_t l = TextModel::kLongLine;
    return pos <= 0 ? 0 : (pos + l - 1) / l * l;
}

} // namespace

int64_t TextModel::BreakNear(int64_t multiple) const
{
    return m_codec.Boundary(m_file, multiple, m_phase);
}

int64_t TextModel::NextBreak(int64_t pos, int64_t lastEnd) const
{
    // Breaks fall on the multiples at least kLongLine bytes after the last
    // line end; the first that lies after `pos`.
    int64_t multiple = lastEnd == kNone ? 0 : MultipleAtOrAbove(lastEnd + kLongLine + 1);
    multiple = std::max(multiple, pos / kLongLine * kLongLine);
    while (BreakNear(multiple) <= pos)
        multiple += kLongLine;
    return BreakNear(multiple);
}

// Bytes are searched a window at a time: going back over a long line (as
// End does in a file of 10 GiB without a line end) costs next to nothing.
int64_t TextModel::LastEndByte(int64_t pos, int64_t low) const
{
    for (int64_t end = pos; end > low;) {
        int64_t count = 0;
        const uint8_t* bytes = m_file.SpanBefore(end, &count);
        if (bytes == nullptr)
            return kNone;
        int64_t first = std::max(end - count, low);
        const uint8_t* from = bytes + (first - (end - count));
        size_t length = static_cast<size_t>(end - first);
        auto lf = static_cast<const uint8_t*>(memrchr(from, '\n', length));
        auto cr = static_cast<const uint8_t*>(memrchr(from, '\r', length));
        const uint8_t* last = std::max(lf, cr);
        if (last != nullptr)
            return first + (last - from);
        end = first;
    }
    return kNone;
}

int64_t TextModel::LastEndUnit(int64_t pos, int64_t low) const
{
    if (Unit() == 1)
        return LastEndByte(pos, low);
    for (int64_t at = Aligned(pos - Unit()); at >= low; at -= Unit()) {
        int unit = m_codec.UnitAt(m_file, at);
        if (unit == '\n' || unit == '\r')
            return at;
    }
    return kNone;
}

int64_t TextModel::LastLineEnd(int64_t pos, int64_t reach) const
{
    int64_t low = std::max<int64_t>(0, pos - reach);
    int64_t at = LastEndUnit(pos, low);
    if (at != kNone)
        return at + Unit() - 1;
    return low == 0 ? -1 : kNone;
}

int64_t TextModel::LineStartAtOrBefore(int64_t pos) const
{
    if (pos <= 0)
        return 0;
    int unit = Unit();
    // The last real line start: after an LF, or after a CR whose next unit
    // is no LF (the LF of a CR LF ends the line, not the CR).
    int64_t low = std::max<int64_t>(0, pos - 2 * kLongLine - 8);
    int64_t real = kNone;
    for (int64_t end = pos; real == kNone;) {
        int64_t at = LastEndUnit(end, low);
        if (at == kNone)
            break;
        if (!m_codec.IsReturn(m_file, at) || !m_codec.IsLineFeed(m_file, at + unit))
            real = at + unit;
        end = at;
    }
    if (real == kNone && low == 0)
        real = 0;
    // Breaks follow on every multiple from kLongLine after that start.
    int64_t first = real == kNone ? INT64_MIN : real + kLongLine;
    int64_t multiple = pos / kLongLine * kLongLine;
    int64_t broken = kNone;
    if (multiple >= first && multiple > 0 && BreakNear(multiple) <= pos)
        broken = BreakNear(multiple);
    else if (multiple - kLongLine >= first && multiple - kLongLine > 0)
        broken = BreakNear(multiple - kLongLine);
    return std::max(real, broken);
}
