// EditModel: finding a text. Lines are compared as UTF-8, upper-cased
// unless case matters; in another code page each line is converted first
// and its positions mapped back to the file's bytes.
#include "editor/EditModel.h"
#include "platform/Text.h"

#include <algorithm>
#include <vector>

namespace {

// One line as the search compares it.
class SearchLine {
public:
    SearchLine(const EditCodec& codec, std::string_view bytes, bool caseSensitive)
        : m_converted(codec.CodePage() != EditCodec::kUtf8)
    {
        if (m_converted)
            m_text = codec.ToUtf8(bytes, &m_origin);
        else if (!caseSensitive)
            m_text = std::string(bytes);
        m_view = m_converted || !caseSensitive ? std::string_view(m_text) : bytes;
        if (!caseSensitive)
            Text::UpperInPlace(m_text.data(), m_text.size());
    }

    std::string_view View() const { return m_view; }
    // The index in View() for a position in the file's bytes: the first at
    // or after it, or (backwards) the last at or before it.
    long long IndexOf(long long pos, bool backward) const
    {
        if (!m_converted || pos < 0)
            return pos;
        auto size = static_cast<size_t>(pos);
        if (backward)
            return std::upper_bound(m_origin.begin(), m_origin.end(), size) - m_origin.begin() - 1;
        return std::lower_bound(m_origin.begin(), m_origin.end(), size) - m_origin.begin();
    }
    // The file's bytes [first, second) of a match at `index` of `length`.
    std::pair<size_t, size_t> Bytes(size_t index, size_t length) const
    {
        if (!m_converted)
            return { index, index + length };
        return { m_origin[index], m_origin[index + length] };
    }

private:
    bool m_converted;
    std::string m_text;
    std::vector<size_t> m_origin;
    std::string_view m_view;
};

} // namespace

bool EditModel::Find(std::string_view utf8, bool caseSensitive, bool backward, From from)
{
    std::string needle(utf8);
    if (!caseSensitive)
        Text::UpperInPlace(needle.data(), needle.size());
    auto length = static_cast<long long>(needle.size());
    size_t count = m_text.LineCount();
    for (size_t line = from.line; line < count; backward ? --line : ++line) {
        SearchLine hay(m_codec, LineText(line), caseSensitive);
        auto size = static_cast<long long>(hay.View().size());
        long long start = line == from.line ? hay.IndexOf(from.pos, backward) : backward ? size : 0;
        size_t found = std::string_view::npos;
        if (backward) {
            start = std::min(start, size - length);
            if (start >= 0)
                found = hay.View().rfind(needle, static_cast<size_t>(start));
        } else if (size >= length + start) {
            found = hay.View().find(needle, static_cast<size_t>(start));
        }
        if (found != std::string_view::npos) {
            auto [first, last] = hay.Bytes(found, needle.size());
            m_cursor = { line, first };
            Mark(m_cursor, { line, last });
            ScrollToCursor();
            return true;
        }
        if (backward && line == 0)
            break;
    }
    return false;
}
