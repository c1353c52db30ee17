// The text module: UTF-8 decoding, display width, fitting text into a number
// of columns, upper-casing, the code page 437 glyphs and laying text into
// screen cells. Every piece of drawing goes through it, so drawing
// allocates nothing and treats any byte string as text: a byte that does not
// start a valid UTF-8 sequence is one character, shown as U+FFFD.
//
// It is also the one filter between text and the terminal: a control
// character (a name may hold any byte) is shown as a visible mark, never
// sent as itself, so a name can neither act on the terminal nor look like
// another name.
#pragma once

#include "vantor/Console.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Text {

inline constexpr char32_t kReplacement = 0xFFFD;

// One decoded character. `size` is its byte count: 1 for an invalid byte
// (then `ch` is U+FFFD and `valid` false), 0 only for an empty text.
struct Char {
    char32_t ch = 0;
    uint8_t size = 0;
    bool valid = false;
};

// The part of a text that fits a number of columns: its byte length and the
// columns it takes.
struct Fit {
    size_t bytes = 0;
    int columns = 0;
};

Char DecodeMultiByte(std::string_view text);

// Decodes the first character of `text`. Overlong forms, surrogates and
// values above U+10FFFF are invalid.
inline Char Decode(std::string_view text)
{
    if (!text.empty() && static_cast<uint8_t>(text[0]) < 0x80)
        return { static_cast<char32_t>(text[0]), 1, true };
    return DecodeMultiByte(text);
}

// The offset of the character that ends at `end`, split exactly as forward
// decoding splits the text; 0 when `end` is 0.
size_t PrevStart(std::string_view text, size_t end);

// The UTF-8 length of a scalar value: 1-4, or 0 for a surrogate or a value
// beyond U+10FFFF.
int EncodedSize(char32_t ch);
// Writes the UTF-8 of `ch` to `out` (room for 4 bytes); returns EncodedSize.
int Encode(char32_t ch, char* out);

// Display columns: 0 for combining marks, 2 for wide (CJK, emoji)
// characters, 1 otherwise, controls included (they show as a mark).
int Width(char32_t ch);
int Width(std::string_view text);

// The longest start of `text` that fits `columns`; zero-width characters
// right after the last one that fits are included, so a character never
// loses its combining marks. A character is never split and a wide
// character never cut in half.
Fit FitStart(std::string_view text, int columns);
// The same from the end: the suffix of `fit.bytes` bytes fits. The suffix
// never begins with a zero-width character unless it is the whole text.
Fit FitEnd(std::string_view text, int columns);

// The upper case of `ch`, or `ch` itself when the upper case would take a
// different number of UTF-8 bytes (so upper-casing never changes a text's
// byte length).
char32_t Upper(char32_t ch);
// Upper-cases UTF-8 text in place by that rule; invalid bytes stay as they
// are. Returns the number of valid characters met.
size_t UpperInPlace(char* text, size_t length);
// Upper-cases only the ASCII letters, leaving every other byte as it is.
// For a text that is ASCII itself this finds the same matches in UTF-8 as
// UpperInPlace: by the rule above no other character has an ASCII upper
// case, and none becomes one.
void UpperAsciiInPlace(char* text, size_t length);

// The glyph of a byte in code page 437, used for every graphic byte the
// program draws; 0x01-0x1F and 0x7F are the pictures that DOS showed, NUL a
// blank.
char32_t Cp437(uint8_t byte);

// The canonical composition of `base` followed by the combining `mark`, or 0
// when no single character has that meaning.
char32_t Compose(char32_t base, char32_t mark);

// What the terminal is sent for `ch`: a C0 control or DEL as its code page
// 437 picture (NUL a blank), a C1 control or a value that is no character
// as U+FFFD; anything else as itself.
char32_t Visible(char32_t ch);
// Appends `text` as UTF-8 that shows as it stands: each character as
// Visible makes it, a byte that is not UTF-8 as U+FFFD; "\n" stays a line
// break when `keepLineBreaks`.
void AppendVisible(std::string& out, std::string_view text, bool keepLineBreaks);

// Lays `text` into `cells` (at most `columns` of them) with attribute `attr`.
// A wide character takes two cells, the first with wide = 1 and the second
// with wide = 2 and a blank; one that would not fit whole leaves a blank cell
// and ends the row. Combining marks are composed into the previous cell when
// a single character has that meaning, else dropped. Controls show as their
// Visible mark. Returns the number of cells written.
int LayCells(std::string_view text, uint8_t attr, Cell* cells, int columns);

} // namespace Text
