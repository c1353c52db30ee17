#include "platform/Text.h"

#include <utf8proc.h>

namespace Text {
namespace {

constexpr Char kInvalid { kReplacement, 1, false };

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence must lie in; it rules out overlong
// forms, surrogates and values above U+10FFFF.
struct Lead {
    uint8_t size;
    uint8_t low;
    uint8_t high;
};

Lead LeadOf(uint8_t byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return { 2, 0x80, 0xBF };
    if (byte == 0xE0)
        return { 3, 0xA0, 0xBF };
    if (byte == 0xED)
        return { 3, 0x80, 0x9F };
    if (byte >= 0xE1 && byte <= 0xEF)
        return { 3, 0x80, 0xBF };
    if (byte == 0xF0)
        return { 4, 0x90, 0xBF };
    if (byte >= 0xF1 && byte <= 0xF3)
        return { 4, 0x80, 0xBF };
    if (byte == 0xF4)
        return { 4, 0x80, 0x8F };
    return { 0, 0, 0 };
}

// Zero-width characters take no cell of their own.
bool IsZeroWidth(const Char& c) { return Width(c.ch) == 0; }

// Puts a wide character's two halves, or a lone blank when only one cell is
// left; returns the cells used.
int PutWide(char32_t ch, uint8_t attr, Cell* cells, int room)
{
    if (room < 2) {
        cells[0] = Cell { U' ', attr, 0 };
        return 1;
    }
    cells[0] = Cell { ch, attr, 1 };
    cells[1] = Cell { U' ', attr, 2 };
    return 2;
}

// Folds a zero-width character into the character of the last cell laid,
// if the two compose.
void FoldMark(char32_t mark, Cell* cells, int used)
{
    if (used == 0)
        return;
    Cell& previous = cells[cells[used - 1].wide == 2 ? used - 2 : used - 1];
    char32_t composed = Compose(previous.ch, mark);
    if (composed != 0 && Width(composed) == Width(previous.ch))
        previous.ch = composed;
}

} // namespace

Char DecodeMultiByte(std::string_view text)
{
    if (text.empty())
        return {};
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    Lead lead = LeadOf(byte(0));
    if (lead.size == 0 || text.size() < lead.size)
        return kInvalid;
    if (byte(1) < lead.low || byte(1) > lead.high)
        return kInvalid;
    char32_t ch = byte(0) & (0x7F >> lead.size);
    for (size_t i = 1; i < lead.size; ++i) {
        if (!IsContinuation(byte(i)))
            return kInvalid;
        ch = (ch << 6) | (byte(i) & 0x3F);
    }
    return { ch, lead.size, true };
}

size_t PrevStart(std::string_view text, size_t end)
{
    if (end == 0)
        return 0;
    // A character is at most four bytes: look back for its first byte and
    // accept it only if forward decoding from there ends exactly at `end`.
    for (size_t back = 1; back <= 4 && back <= end; ++back) {
        size_t start = end - back;
        if (IsContinuation(static_cast<uint8_t>(text[start])))
            continue;
        if (Decode(text.substr(start, end - start)).size == back)
            return start;
        break;
    }
    return end - 1;
}

int EncodedSize(char32_t ch)
{
    if (ch < 0x80)
        return 1;
    if (ch < 0x800)
        return 2;
    if (ch >= 0xD800 && ch <= 0xDFFF)
        return 0;
    if (ch < 0x10000)
        return 3;
    return ch <= 0x10FFFF ? 4 : 0;
}

int Encode(char32_t ch, char* out)
{
    int size = EncodedSize(ch);
    static constexpr uint8_t kLeadBits[] = { 0, 0x00, 0xC0, 0xE0, 0xF0 };
    for (int i = size - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (ch & 0x3F));
        ch >>= 6;
    }
    if (size > 0)
        out[0] = static_cast<char>(kLeadBits[size] | ch);
    return size;
}

int Width(char32_t ch)
{
    // Controls take a cell for the mark they are shown with.
    if (ch < 0xA0)
        return 1;
    // Hangul vowels and final consonants join the syllable before them, as
    // terminals draw them (names written on macOS come decomposed).
    if ((ch >= 0x1160 && ch <= 0x11FF) || (ch >= 0xD7B0 && ch <= 0xD7FF))
        return 0;
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
}

int Width(std::string_view text)
{
    int columns = 0;
    for (size_t pos = 0; pos < text.size();) {
        Char c = Decode(text.substr(pos));
        columns += Width(c.ch);
        pos += c.size;
    }
    return columns;
}

Fit FitStart(std::string_view text, int columns)
{
    Fit fit;
    while (fit.bytes < text.size()) {
        Char c = Decode(text.substr(fit.bytes));
        int width = Width(c.ch);
        if (fit.columns + width > columns)
            break;
        fit.columns += width;
        fit.bytes += c.size;
    }
    return fit;
}

Fit FitEnd(std::string_view text, int columns)
{
    size_t start = text.size();
    int used = 0;
    while (start > 0) {
        size_t prev = PrevStart(text, start);
        int width = Width(Decode(text.substr(prev, start - prev)).ch);
        if (used + width > columns)
            break;
        used += width;
        start = prev;
    }
    // Marks whose character did not fit would stand alone: leave them out.
    while (start > 0 && start < text.size()) {
        Char c = Decode(text.substr(start));
        if (!IsZeroWidth(c))
            break;
        start += c.size;
    }
    return { text.size() - start, used };
}

char32_t Upper(char32_t ch)
{
    if (ch < 0x80)
        return (ch >= U'a' && ch <= U'z') ? ch - 0x20 : ch;
    auto upper = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(ch)));
    return EncodedSize(upper) == EncodedSize(ch) ? upper : ch;
}

void UpperAsciiInPlace(char* text, size_t length)
{
    // Without branches, so that the compiler does many bytes at a time.
    for (size_t pos = 0; pos < length; ++pos) {
        auto byte = static_cast<uint8_t>(text[pos]);
        text[pos] = static_cast<char>(byte - ((static_cast<uint8_t>(byte - 'a') < 26) << 5));
    }
}

size_t UpperInPlace(char* text, size_t length)
{
    size_t converted = 0;
    for (size_t pos = 0; pos < length;) {
        // Runs of ASCII, the bulk of most text, need no decoding.
        size_t ascii = pos;
        while (ascii < length && static_cast<uint8_t>(text[ascii]) < 0x80)
            ++ascii;
        if (ascii > pos) {
            UpperAsciiInPlace(text + pos, ascii - pos);
            converted += ascii - pos;
            pos = ascii;
            continue;
        }
        Char c = Decode(std::string_view(text + pos, length - pos));
        if (c.valid) {
            Encode(Upper(c.ch), text + pos);
            ++converted;
        }
        pos += c.size;
    }
    return converted;
}

char32_t Compose(char32_t base, char32_t mark)
{
    char utf8[8];
    int length = Encode(base, utf8);
    int markLength = Encode(mark, utf8 + length);
    if (length == 0 || markLength == 0)
        return 0;
    // Decompose (which also puts the marks in canonical order), then compose
    // again: one character left means the pair has a composed form.
    constexpr utf8proc_ssize_t kRoom = 32;
    utf8proc_int32_t buffer[kRoom];
    auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STABLE);
    utf8proc_ssize_t count = utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(utf8),
        length + markLength, buffer, kRoom, options);
    if (count <= 0 || count > kRoom)
        return 0;
    count = utf8proc_normalize_utf32(
        buffer, count, static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
    return count == 1 ? static_cast<char32_t>(buffer[0]) : 0;
}

char32_t Visible(char32_t ch)
{
    if (ch < 0x20 || ch == 0x7F)
        return ch == 0 ? U' ' : Cp437(static_cast<uint8_t>(ch));
    if (ch >= 0x80 && ch < 0xA0)
        return kReplacement;
    if (EncodedSize(ch) == 0)
        return kReplacement;
    return ch;
}

void AppendVisible(std::string& out, std::string_view text, bool keepLineBreaks)
{
    for (size_t pos = 0; pos < text.size();) {
        Char c = Decode(text.substr(pos));
        pos += c.size;
        char utf8[4];
        char32_t shown = keepLineBreaks && c.ch == U'\n' ? c.ch : Visible(c.ch);
        out.append(utf8, static_cast<size_t>(Encode(shown, utf8)));
    }
}

int LayCells(std::string_view text, uint8_t attr, Cell* cells, int columns)
{
    int used = 0;
    for (size_t pos = 0; pos < text.size() && used < columns;) {
        Char c = Decode(text.substr(pos));
        pos += c.size;
        int width = Width(c.ch);
        if (width == 0)
            FoldMark(c.ch, cells, used);
        else if (width == 1)
            cells[used++] = Cell { Visible(c.ch), attr, 0 };
        else
            used += PutWide(c.ch, attr, cells + used, columns - used);
    }
    return used;
}

} // namespace Text
