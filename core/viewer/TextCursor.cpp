/*
 * Walks a TextModel forwards, keeping the character ahead in m_next and the position of the next
 * forced long-line break in m_break. Look decodes at m_pos and joins CR LF; Take advances past
 * m_next and, after each line end, computes the next break. SkipLine and SkipPlain jump over runs
 * with no line end by searching file spans directly instead of decoding each character.
 */
#include "viewer/TextCursor.h"

#include "viewer/FileWindow.h"

#include <algorithm>
#include <cstring>

TextCursor::TextCursor(const TextModel& model, int64_t pos)
    : m_model(model)
    , m_pos(pos)
    , m_start(pos)
    , m_break(model.NextBreak(pos, model.LastLineEnd(pos, TextModel::kLongLine)))
{
    Look();
}

void TextCursor::Look()
{
    // At or past the break a LineEnd of size 0 is made up. m_pos > m_start keeps a cursor that
    // starts exactly on a break from ending a row before its first character.
    if (m_pos >= m_break && m_pos > m_start) {
        m_next = TextChar { TextChar::LineEnd, 0, 0, 0 };
        return;
    }
    m_next = m_model.Codec().Read(m_model.File(), m_pos);
    int unit = m_model.Unit();
    // A CR followed by an LF becomes one line end of two units.
    if (m_next.kind == TextChar::LineEnd && m_model.Codec().IsReturn(m_model.File(), m_pos)
        && m_model.Codec().IsLineFeed(m_model.File(), m_pos + unit))
        m_next.size = static_cast<uint8_t>(2 * unit);
}

void TextCursor::Take()
{
    if (m_next.kind == TextChar::End)
        return;
    m_pos += m_next.size;
    // After a break the next one is a whole kLongLine on; after a line end
    // it is kLongLine past the end.
    if (m_next.kind == TextChar::LineEnd) {
        // After a size-0 break, the last end counts as the byte before its multiple. For example,
        // a break moved on to 65537 gives 65536 - 1 = 65535, so the next break falls a whole
        // kLongLine later.
        int64_t lastEnd = m_next.size == 0 ? m_pos / TextModel::kLongLine * TextModel::kLongLine - 1
                                           : m_pos - 1;
        m_break = m_model.NextBreak(m_pos, lastEnd);
    }
    Look();
}

bool TextCursor::SkipLine()
{
    for (;;) {
        SkipPlain();
        TextChar::Kind kind = m_next.kind;
        if (kind == TextChar::End)
            return false;
        if (kind == TextChar::LineEnd) {
            Take();
            return true;
        }
        Take();
    }
}

void TextCursor::SkipPlain()
{
    if (m_next.kind == TextChar::End || m_next.kind == TextChar::LineEnd)
        return;
    FileWindow& file = m_model.File();
    int unit = m_model.Unit();
    while (m_pos < m_break) {
        int64_t count = 0;
        const uint8_t* bytes = file.Span(m_pos, &count);
        // Clamped so the skip never runs past a forced break.
        count = std::min(count, m_break - m_pos);
        if (bytes == nullptr || count < unit)
            break;
        int64_t plain = 0;
        if (unit == 1) {
            auto lf = static_cast<const uint8_t*>(std::memchr(bytes, '\n', count));
            auto cr = static_cast<const uint8_t*>(std::memchr(bytes, '\r', count));
            // Takes the earlier of LF and CR; either may be null.
            const uint8_t* stop = lf && cr ? std::min(lf, cr) : lf ? lf : cr;
            plain = stop ? stop - bytes : count;
        } else {
            // UTF-16 steps two bytes at a time from m_pos and stops at a unit whose low byte is LF
            // or CR and whose high byte is 0.
            while (plain + 1 < count
                && !((bytes[plain] == '\n' || bytes[plain] == '\r') && bytes[plain + 1] == 0))
                plain += 2;
        }
        m_pos += plain;
        // A stop inside the span ends the skip; a span with no line end leads on to the next span.
        if (plain < count)
            break;
    }
    // Reads the character at the new position, which is the line end or the break.
    Look();
}
