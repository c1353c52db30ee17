/*
 * Decodes one character at a file position and gives its on-screen form. Read picks a single-byte
 * table, plain ASCII, UTF-8 or UTF-16LE by the code page. Each decoded code point passes through
 * Shown, which turns C0 controls and DEL into code page 437 pictures, C1 controls into the
 * replacement mark, and zero-width characters into marks. UnitAt supplies raw units for line-end
 * tests, Boundary moves a position to a character start, and HexGlyph gives hex mode its one-cell
 * glyph.
 */
#include "viewer/TextCodec.h"

#include "platform/CodePageTable.h"
#include "platform/Text.h"
#include "viewer/FileWindow.h"

namespace {

// The middle dot that hex mode shows for a byte it cannot draw in one cell.
constexpr char32_t kHexOther = U'\u00B7';

// A byte of the form 10xxxxxx; -1 past the end is never one.
bool IsContinuation(int byte) { return byte >= 0x80 && byte < 0xC0; }
bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Line ends and tabs carry only their kind and size, with width 0 and no character.
TextChar Control(TextChar::Kind kind, uint8_t size) { return TextChar { kind, size, 0, 0 }; }

} // namespace

bool TextCodec::IsKnown(int codePage)
{
    return codePage == kUnicode || codePage == kUnicodeAlias || codePage == kUtf8
        || CodePageTable::Get(codePage) != nullptr;
}

// The alias 1200 becomes 0 before the table lookup. A page with no table that is not Unicode
// becomes UTF-8, so IsUtf8 holds for it.
TextCodec::TextCodec(int codePage)
    : m_codePage(codePage == kUnicodeAlias ? kUnicode : codePage)
    , m_table(CodePageTable::Get(m_codePage))
{
    if (m_table == nullptr && m_codePage != kUnicode)
        m_codePage = kUtf8;
}

TextChar TextCodec::Shown(char32_t ch, uint8_t size)
{
    // C0 controls and DEL take one column as their code page 437 picture.
    if (ch < 0x20 || ch == 0x7F)
        return TextChar { TextChar::Glyph, size, 1, Text::Cp437(static_cast<uint8_t>(ch)) };
    // The C1 controls would act on a terminal that takes them.
    if (ch < 0xA0 && ch >= 0x80)
        return TextChar { TextChar::Glyph, size, 1, Text::kReplacement };
    // A zero-width character becomes a Mark that joins the glyph before it.
    int width = Text::Width(ch);
    if (width == 0)
        return TextChar { TextChar::Mark, size, 0, ch };
    return TextChar { TextChar::Glyph, size, static_cast<uint8_t>(width), ch };
}

int TextCodec::UnitAt(FileWindow& file, int64_t pos) const
{
    int low = file.At(pos);
    if (!IsUnicode() || low < 0)
        return low;
    // UTF-16LE puts the low byte first. A lone last byte with no partner gives -1.
    int high = file.At(pos + 1);
    return high < 0 ? -1 : low | high << 8;
}

TextChar TextCodec::Read(FileWindow& file, int64_t pos) const
{
    if (IsUnicode())
        return ReadUtf16(file, pos);
    int byte = file.At(pos);
    if (byte < 0)
        return {};
    if (byte == '\n' || byte == '\r')
        return Control(TextChar::LineEnd, 1);
    if (byte == '\t')
        return Control(TextChar::Tab, 1);
    if (m_table != nullptr)
        return Shown(m_table->ToUnicode(static_cast<uint8_t>(byte)), 1);
    // Without a table, ASCII bytes skip UTF-8 decoding.
    if (byte < 0x80)
        return Shown(static_cast<char32_t>(byte), 1);
    return ReadUtf8(file, pos);
}

TextChar TextCodec::ReadUtf8(FileWindow& file, int64_t pos) const
{
    char bytes[4];
    int count = 0;
    // Collects the lead byte and up to three continuation bytes, stopping at the first byte that
    // is no continuation. For example, C3 41 gives count 1.
    for (; count < 4; ++count) {
        int byte = file.At(pos + count);
        if (byte < 0 || (count > 0 && !IsContinuation(byte)))
            break;
        bytes[count] = static_cast<char>(byte);
    }
    Text::Char c = Text::Decode(std::string_view(bytes, static_cast<size_t>(count)));
    if (!c.valid)
        return TextChar { TextChar::Glyph, 1, 1, Text::kReplacement };
    return Shown(c.ch, c.size);
}

TextChar TextCodec::ReadUtf16(FileWindow& file, int64_t pos) const
{
    int unit = UnitAt(file, pos);
    // A unit of -1 when a byte is still there means a lone trailing byte, shown as one replacement
    // of size 1; no byte at all means End.
    if (unit < 0)
        return file.At(pos) < 0 ? TextChar {}
                                : TextChar { TextChar::Glyph, 1, 1, Text::kReplacement };
    if (unit == '\n' || unit == '\r')
        return Control(TextChar::LineEnd, 2);
    if (unit == '\t')
        return Control(TextChar::Tab, 2);
    if (IsHighSurrogate(unit)) {
        int low = UnitAt(file, pos + 2);
        if (!IsLowSurrogate(low))
            return TextChar { TextChar::Glyph, 2, 1, Text::kReplacement };
        // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which
        // takes 4 bytes.
        return Shown(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4);
    }
    if (IsLowSurrogate(unit))
        return TextChar { TextChar::Glyph, 2, 1, Text::kReplacement };
    return Shown(static_cast<char32_t>(unit), 2);
}

int64_t TextCodec::Boundary(FileWindow& file, int64_t pos, int64_t phase) const
{
    // Adds one when pos has the other parity from phase. For example, phase 1 and pos 4 give 5.
    if (IsUnicode())
        return pos + ((pos - phase) & 1);
    if (m_table != nullptr)
        return pos;
    // A byte that is no continuation byte starts a character, and after
    // three continuation bytes the next byte does too.
    int64_t at = pos;
    // At most three steps, so even a long run of continuation bytes ends within three bytes.
    while (at < pos + 3 && IsContinuation(file.At(at)))
        ++at;
    return at;
}

char32_t TextCodec::HexGlyph(uint8_t byte) const
{
    // With no table (UTF-8 or UTF-16), only printable ASCII shows as itself.
    if (m_table == nullptr)
        return byte >= 0x20 && byte < 0x7F ? char32_t { byte } : kHexOther;
    if (byte < 0x20 || byte == 0x7F)
        return Text::Cp437(byte);
    TextChar shown = Shown(m_table->ToUnicode(byte), 1);
    // A table character that is wide or a mark would not fill exactly one cell, so it shows as the
    // dot.
    return shown.kind == TextChar::Glyph && shown.width == 1 ? shown.ch : kHexOther;
}
