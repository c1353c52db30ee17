/*
 * Turns the bytes of a line into what the editor shows and back, in UTF-8, UTF-16LE or a
 * single-byte page looked up in CodePageTable. The constructor fixes the page in m_codePage, and
 * Decode sends each call to one decoder per kind of page. Every decoder builds its Glyph through
 * Shown, which sets the byte size, the shown character, the width and the word flag. Next, Align,
 * ColumnOf and PositionAt all step through the line with Decode, so cursor positions always agree
 * with what is drawn. Encode, FromUtf8 and ToUtf8 carry text between the file's bytes and UTF-8.
 */
#include "editor/EditCodec.h"

#include "platform/CodePageTable.h"
#include "platform/Text.h"
#include "ui/ControlKit.h"

#include <algorithm>

namespace {

// A combining mark with no character before it stands on this circle.
constexpr char32_t kMarkBase = U'\u25CC';

// A valid scalar of no display width that is not a control counts as a combining mark, which joins
// the character before it.
bool IsMark(const Text::Char& c)
{
    return c.valid && Text::Width(c.ch) == 0 && !ControlKit::IsControl(c.ch);
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Builds a little-endian unit from two bytes; the caller makes sure at + 1 is inside the line. For
// example, bytes 0x3D, 0xD8 give 0xD83D.
char32_t Unit16(std::string_view line, size_t at)
{
    return static_cast<uint8_t>(line[at])
        | static_cast<char32_t>(static_cast<uint8_t>(line[at + 1])) << 8;
}

// What a decoded scalar looks like on the screen: controls as the glyphs
// DOS showed for them, C1 controls and unpaired halves as the replacement
// mark.
EditCodec::Glyph Shown(char32_t ch, size_t size)
{
    EditCodec::Glyph glyph;
    glyph.size = size;
    glyph.tab = ch == U'\t';
    if (ch < 0x20 || ch == 0x7F)
        glyph.ch = Text::Cp437(static_cast<uint8_t>(ch));
    else if (ControlKit::IsControl(ch) || IsHighSurrogate(ch) || IsLowSurrogate(ch))
        glyph.ch = Text::kReplacement;
    else
        glyph.ch = ch;
    // The width is taken before a zero-width mark is swapped for kMarkBase, and is at least 1, so
    // a lone mark still fills one cell.
    glyph.width = std::max(Text::Width(glyph.ch), 1);
    if (Text::Width(glyph.ch) == 0)
        glyph.ch = kMarkBase;
    // The word flag is judged on the decoded scalar, not on the glyph that replaced it.
    glyph.word = ControlKit::IsWordChar(ch, true);
    return glyph;
}

} // namespace

EditCodec::EditCodec(int codePage)
    : m_codePage(codePage)
{
    // For any other page the table may be null, and then bytes stand for the scalars of the same
    // value.
    if (codePage != kUtf8 && codePage != kUtf16)
        m_table = CodePageTable::Get(codePage);
}

bool EditCodePageKnown(int codePage)
{
    return codePage == EditCodec::kUtf8 || codePage == EditCodec::kUtf16
        || CodePageTable::Get(codePage) != nullptr;
}

// Nothing here checks bounds: at must be below line.size().
EditCodec::Glyph EditCodec::Decode(std::string_view line, size_t at) const
{
    if (m_codePage == kUtf8)
        return DecodeUtf8(line, at);
    if (m_codePage == kUtf16)
        return DecodeUtf16(line, at);
    return DecodeByte(static_cast<uint8_t>(line[at]));
}

EditCodec::Glyph EditCodec::DecodeUtf8(std::string_view line, size_t at) const
{
    // The size is forced to 1, so a bad byte never swallows the bytes after it.
    Text::Char first = Text::Decode(line.substr(at));
    if (!first.valid) {
        Glyph glyph;
        glyph.size = 1;
        glyph.ch = Text::kReplacement;
        glyph.word = true; // most likely a letter of a legacy code page
        return glyph;
    }
    // CharEnd takes in the marks that follow, so Next steps over a letter and its marks together.
    size_t end = ControlKit::CharEnd(line, at);
    Glyph glyph = Shown(first.ch, end - at);
    // Marks that compose with the character show in its cell.
    for (size_t mark = at + first.size; mark < end;) {
        Text::Char c = Text::Decode(line.substr(mark));
        if (char32_t composed = Text::Compose(glyph.ch, c.ch))
            glyph.ch = composed;
        mark += c.size;
    }
    return glyph;
}

EditCodec::Glyph EditCodec::DecodeUtf16(std::string_view line, size_t at) const
{
    // A trailing odd byte is a one-byte character, so stepping through the line still reaches its
    // end.
    if (at + 2 > line.size()) {
        Glyph odd;
        odd.size = 1;
        odd.ch = Text::kReplacement;
        return odd;
    }
    char32_t unit = Unit16(line, at);
    if (IsHighSurrogate(unit) && at + 4 <= line.size() && IsLowSurrogate(Unit16(line, at + 2))) {
        // For example, units 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An
        // unpaired half falls through to Shown, which shows the replacement mark.
        char32_t ch = 0x10000 + ((unit - 0xD800) << 10) + (Unit16(line, at + 2) - 0xDC00);
        return Shown(ch, 4);
    }
    return Shown(unit, 2);
}

EditCodec::Glyph EditCodec::DecodeByte(uint8_t byte) const
{
    char32_t ch = m_table != nullptr ? m_table->ToUnicode(byte) : char32_t { byte };
    // Control bytes skip the table, so they show as the DOS glyphs whatever the table maps them
    // to.
    Glyph glyph = Shown(byte < 0x20 || byte == 0x7F ? char32_t { byte } : ch, 1);
    // In a byte page each byte takes exactly one column, even when its character is wide.
    glyph.width = 1;
    return glyph;
}

size_t EditCodec::Next(std::string_view line, size_t at) const
{
    if (at >= line.size())
        return line.size();
    return std::min(at + Decode(line, at).size, line.size());
}

size_t EditCodec::Prev(std::string_view line, size_t at) const
{
    at = std::min(at, line.size());
    // Aligning the byte just before at finds the start of the character that ends there.
    return at == 0 ? 0 : Align(line, at - 1);
}

size_t EditCodec::Align(std::string_view line, size_t at) const
{
    if (at >= line.size())
        return line.size();
    if (m_codePage == kUtf16)
        return AlignUtf16(line, at);
    if (m_codePage != kUtf8)
        return at;
    // UTF-8 cannot be walked backwards safely, because marks join the letter before them. So the
    // walk goes forward from SafeStart and keeps the last boundary not past at. For example, in
    // "a日b" at 2 the walk visits 0, 1 and 4, and the result is 1.
    size_t start = SafeStart(line, at);
    for (size_t pos = start; pos <= at; pos = Next(line, pos))
        start = pos;
    return start;
}

// Units start at even offsets; a low surrogate after a high one belongs to
// it.
size_t EditCodec::AlignUtf16(std::string_view line, size_t at) const
{
    // Clearing the low bit gives the even offset where a unit starts. For example, 5 becomes 4,
    // and then 2 when the unit at 4 is a low half after a high one.
    size_t start = at & ~size_t { 1 };
    if (start >= 2 && start + 2 <= line.size() && IsLowSurrogate(Unit16(line, start))
        && IsHighSurrogate(Unit16(line, start - 2)))
        start -= 2;
    return start;
}

// A place not far before `at` where a character surely starts: a byte that
// continues no sequence and is not a combining mark, which would belong to
// the character before it.
size_t EditCodec::SafeStart(std::string_view line, size_t at)
{
    constexpr size_t kBack = 64;
    // The step back is about 64 bytes, then further over continuation bytes (10xxxxxx) and over
    // marks, so the forward walk in Align stays short.
    if (at <= kBack)
        return 0;
    size_t from = at - kBack;
    while (from > 0 && (static_cast<uint8_t>(line[from]) & 0xC0) == 0x80)
        --from;
    while (from > 0 && IsMark(Text::Decode(line.substr(from))))
        from = Text::PrevStart(line, from);
    return from;
}

int EditCodec::ColumnOf(std::string_view line, size_t at) const
{
    int column = 0;
    // Columns are summed from the line's start. For example, "a\tb" gives 1 after a, 8 after the
    // tab and 9 after b.
    for (size_t pos = 0; pos < at && pos < line.size();) {
        Glyph glyph = Decode(line, pos);
        column = Advance(glyph, column);
        pos += glyph.size;
    }
    return column;
}

size_t EditCodec::PositionAt(std::string_view line, int column) const
{
    int at = 0;
    size_t pos = 0;
    // Inside a wide character this returns that character's end. For example, column 1 of "日b"
    // gives 3.
    while (pos < line.size() && at < column) {
        Glyph glyph = Decode(line, pos);
        at = Advance(glyph, at);
        pos += glyph.size;
    }
    return pos;
}

std::string EditCodec::Encode(char32_t ch) const
{
    if (m_codePage == kUtf8) {
        char utf8[4];
        int size = Text::Encode(ch, utf8);
        // A size of zero or less from Text::Encode becomes "?".
        return size > 0 ? std::string(utf8, static_cast<size_t>(size)) : std::string("?");
    }
    if (m_codePage == kUtf16) {
        std::string out;
        auto unit = [&out](char32_t u) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        };
        // A scalar above 0xFFFF is split into a surrogate pair. A surrogate value itself, or
        // anything beyond 0x10FFFF, becomes '?'.
        if (ch >= 0x10000 && ch <= 0x10FFFF) {
            unit(0xD800 + ((ch - 0x10000) >> 10));
            unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            unit(ch <= 0xFFFF && !IsHighSurrogate(ch) && !IsLowSurrogate(ch) ? ch : U'?');
        }
        return out;
    }
    // Control codes go out as the same byte, which mirrors DecodeByte keeping them out of the
    // table.
    if (ch < 0x20 || ch == 0x7F)
        return std::string(1, static_cast<char>(ch));
    if (m_table == nullptr || ch > 0xFFFF)
        return ch < 0x80 ? std::string(1, static_cast<char>(ch)) : std::string("?");
    return std::string(1, static_cast<char>(m_table->FromUnicode(static_cast<char16_t>(ch))));
}

std::string EditCodec::FromUtf8(std::string_view text) const
{
    if (m_codePage == kUtf8)
        return std::string(text);
    std::string out;
    out.reserve(text.size() * UnitSize());
    for (size_t at = 0; at < text.size();) {
        Text::Char c = Text::Decode(text.substr(at));
        // An invalid sequence gives one '?' and is skipped by its decoded size.
        out += c.valid ? Encode(c.ch) : std::string("?");
        at += c.size;
    }
    return out;
}

std::string EditCodec::ToUtf8(std::string_view bytes, std::vector<size_t>* origin) const
{
    if (m_codePage == kUtf8 && origin == nullptr)
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    if (origin != nullptr)
        origin->clear();
    for (size_t at = 0; at < bytes.size();) {
        // Sizes here are per scalar in UTF-8 (marks apart) and per Decode glyph otherwise, so
        // every source character is mapped on its own.
        size_t size
            = m_codePage == kUtf8 ? Text::Decode(bytes.substr(at)).size : Decode(bytes, at).size;
        if (m_codePage == kUtf8)
            out.append(bytes.substr(at, size));
        else
            AppendUtf8(UnicodeAt(bytes, at, size), &out);
        // resize fills the new entries with at, so each output byte records where its character
        // began. For example, UTF-16 "h\0\xe9\0" gives origin {0, 2, 2, 4}.
        if (origin != nullptr)
            origin->resize(out.size(), at);
        at += size;
    }
    if (origin != nullptr)
        origin->push_back(bytes.size());
    return out;
}

char32_t EditCodec::UnicodeAt(std::string_view bytes, size_t at, size_t size) const
{
    if (m_codePage != kUtf16) {
        auto byte = static_cast<uint8_t>(bytes[at]);
        return m_table != nullptr ? m_table->ToUnicode(byte) : char32_t { byte };
    }
    if (size < 2)
        return Text::kReplacement;
    char32_t unit = Unit16(bytes, at);
    // A size of 4 comes only from a pair that DecodeUtf16 already checked.
    if (size == 4)
        return 0x10000 + ((unit - 0xD800) << 10) + (Unit16(bytes, at + 2) - 0xDC00);
    // Unpaired halves cannot be written in UTF-8, so they become the replacement mark.
    return IsHighSurrogate(unit) || IsLowSurrogate(unit) ? Text::kReplacement : unit;
}

void EditCodec::AppendUtf8(char32_t ch, std::string* out)
{
    char utf8[4];
    out->append(utf8, static_cast<size_t>(Text::Encode(ch, utf8)));
}
