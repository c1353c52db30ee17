/*
 * Finds a text in a file by comparing raw bytes. The constructor converts the text to the file's
 * encoding (UTF-16LE units, UTF-8, or single-byte page bytes). Without case sensitivity it also
 * upper-cases the text and picks a Fold that FoldChunk applies to every chunk read, so both sides
 * match in the same form. Forward and Backward read chunks that overlap by the pattern length
 * minus one, so a match across a chunk edge is still found. Each round checks the cancel flag and
 * adds the newly covered bytes to scanned.
 */
#include "viewer/TextSearch.h"

#include "platform/CodePageTable.h"
#include "platform/FsCore.h"
#include "platform/Text.h"
#include "vantor/Fs.h"
#include "viewer/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Pure ASCII text can use the cheaper ASCII folding.
bool IsAscii(std::string_view text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// The UTF-16 units of UTF-8 text, little-endian.
std::string ToUtf16(std::string_view text)
{
    std::string out;
    auto unit = [&](uint32_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    for (size_t pos = 0; pos < text.size();) {
        Text::Char c = Text::Decode(text.substr(pos));
        pos += c.size;
        // A code point beyond 16 bits becomes a surrogate pair. For example, U+1F600 gives D83D
        // then DE00.
        if (c.ch >= 0x10000) {
            unit(0xD800 + ((c.ch - 0x10000) >> 10));
            unit(0xDC00 + ((c.ch - 0x10000) & 0x3FF));
        } else {
            unit(c.ch);
        }
    }
    return out;
}

// The bytes of UTF-8 text in a single-byte page; empty when the page
// lacks one of its characters.
std::string ToPage(std::string_view text, const CodePageTable& table)
{
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        Text::Char c = Text::Decode(text.substr(pos));
        pos += c.size;
        // '?' stands for no mapping: a real '?' in the text is kept, but any other character that
        // maps to '?' empties the whole pattern.
        uint8_t byte = c.ch <= 0xFFFF ? table.FromUnicode(static_cast<char16_t>(c.ch)) : '?';
        if (byte == '?' && c.ch != U'?')
            return {};
        out += static_cast<char>(byte);
    }
    return out;
}

char16_t UpperUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? unit - 0x20 : unit;
    // A surrogate is left as it is; half a pair has no case.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    return static_cast<char16_t>(Text::Upper(unit));
}

} // namespace

TextSearch::TextSearch(std::string_view text, int codePage, bool caseSensitive, int64_t phase)
    : m_caseSensitive(caseSensitive)
    , m_phase(phase & 1)
{
    Prepare(text, codePage);
}

void TextSearch::Prepare(std::string_view text, int codePage)
{
    TextCodec codec(codePage);
    std::string folded(text);
    // UTF-16 and UTF-8 patterns are upper-cased before conversion, matching the folds FoldChunk
    // later applies to the file.
    if (!m_caseSensitive)
        Text::UpperInPlace(folded.data(), folded.size());
    if (codec.IsUnicode()) {
        m_pattern = ToUtf16(folded);
        m_fold = m_caseSensitive ? Fold::None : Fold::Utf16;
    } else if (codec.IsUtf8()) {
        m_pattern = folded;
        m_fold = m_caseSensitive ? Fold::None : IsAscii(folded) ? Fold::Ascii : Fold::Utf8;
    } else {
        const CodePageTable* table = CodePageTable::Get(codec.CodePage());
        // The single-byte path converts the unfolded text; case folding for this page goes through
        // m_table below.
        m_pattern = ToPage(text, *table);
        if (m_caseSensitive)
            return;
        m_fold = Fold::Table;
        // m_table maps each byte to the page byte of its upper case. A byte whose upper case is
        // not in the page maps to itself.
        for (int byte = 0; byte < 256; ++byte) {
            char16_t ch = table->ToUnicode(static_cast<uint8_t>(byte));
            char32_t upper = Text::Upper(ch);
            uint8_t back = upper <= 0xFFFF ? table->FromUnicode(static_cast<char16_t>(upper)) : '?';
            m_table[byte] = back == '?' && upper != U'?' ? static_cast<uint8_t>(byte) : back;
        }
        for (char& c : m_pattern)
            c = static_cast<char>(m_table[static_cast<uint8_t>(c)]);
    }
}

void TextSearch::FoldChunk(char* bytes, size_t length, int64_t offset) const
{
    switch (m_fold) {
    case Fold::None: break;
    case Fold::Ascii: Text::UpperAsciiInPlace(bytes, length); break;
    case Fold::Utf8: Text::UpperInPlace(bytes, length); break;
    case Fold::Table:
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(m_table[static_cast<uint8_t>(bytes[i])]);
        break;
    case Fold::Utf16:
        // offset is the file position of bytes[0], so i starts at the first byte aligned with the
        // phase. For example, phase 0 and offset 3 give i = 1.
        for (size_t i = static_cast<size_t>((offset - m_phase) & 1); i + 1 < length; i += 2) {
            char16_t unit = UpperUnit(static_cast<char16_t>(
                static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
            bytes[i] = static_cast<char>(unit & 0xFF);
            bytes[i + 1] = static_cast<char>(unit >> 8);
        }
        break;
    }
}

size_t TextSearch::Find(std::string_view chunk, size_t from) const
{
    // A start past the end finds nothing.
    if (from > chunk.size())
        return std::string_view::npos;
    const void* found
        = memmem(chunk.data() + from, chunk.size() - from, m_pattern.data(), m_pattern.size());
    return found ? static_cast<size_t>(static_cast<const char*>(found) - chunk.data())
                 : std::string_view::npos;
}

// Room for a chunk and the text; null when there is nothing to look for or
// no memory, which ends the search as not found.
std::unique_ptr<char[]> TextSearch::ChunkBuffer() const
{
    if (m_pattern.empty())
        return nullptr;
    // Room for kChunk plus the pattern, since each read takes that much.
    return std::unique_ptr<char[]>(new (std::nothrow) char[kChunk + m_pattern.size()]);
}

int64_t TextSearch::Forward(int handle, int64_t from, Progress& progress) const
{
    int64_t n = Length();
    std::unique_ptr<char[]> buffer = ChunkBuffer();
    if (!buffer)
        return kNotFound;
    for (int64_t pos = std::max<int64_t>(from, 0);;) {
        if (progress.cancel.load(std::memory_order_relaxed))
            return kCancelled;
        // Reads kChunk + n bytes, and the next read starts got - n + 1 later. With n = 4, the last
        // 3 bytes are read again, so a match across the edge is whole in one of the two reads.
        int wanted = static_cast<int>(kChunk + n);
        int got = FsReadAt(handle, pos, buffer.get(), wanted);
        // A read shorter than the pattern, including an error, leaves nothing to match.
        if (got < n)
            return kNotFound;
        FoldChunk(buffer.get(), static_cast<size_t>(got), pos);
        size_t at = Find(std::string_view(buffer.get(), static_cast<size_t>(got)), 0);
        if (at != std::string_view::npos)
            return pos + static_cast<int64_t>(at);
        // A short read means the end of the file was reached.
        if (got < wanted)
            return kNotFound;
        pos += got - n + 1;
        progress.scanned.fetch_add(got - n + 1, std::memory_order_relaxed);
    }
}

int64_t TextSearch::Backward(int handle, int64_t end, Progress& progress) const
{
    int64_t n = Length();
    std::unique_ptr<char[]> buffer = ChunkBuffer();
    if (!buffer)
        return kNotFound;
    // Stops when fewer than n bytes remain before end, since no match can fit.
    while (end >= n) {
        if (progress.cancel.load(std::memory_order_relaxed))
            return kCancelled;
        // The window [start, end) holds up to kChunk + n bytes.
        int64_t start = std::max<int64_t>(0, end - kChunk - n);
        int got = FsReadAt(handle, start, buffer.get(), static_cast<int>(end - start));
        if (got < 0)
            return kNotFound;
        FoldChunk(buffer.get(), static_cast<size_t>(got), start);
        std::string_view chunk(buffer.get(), static_cast<size_t>(got));
        size_t last = std::string_view::npos;
        // memmem finds the first match, so every match in the window is stepped through and the
        // last one kept.
        for (size_t at = Find(chunk, 0); at != std::string_view::npos; at = Find(chunk, at + 1))
            last = at;
        if (last != std::string_view::npos)
            return start + static_cast<int64_t>(last);
        if (start == 0)
            return kNotFound;
        // Counts only the bytes this window adds, not the overlap read again.
        progress.scanned.fetch_add(end - start - n + 1, std::memory_order_relaxed);
        // The next window ends n - 1 bytes past this start, so a match that crosses start lies
        // wholly within it.
        end = start + n - 1;
    }
    return kNotFound;
}
