#include "platform/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Text::Fit;

struct DecodeCase {
    const char* bytes;
    char32_t ch;
    int size;
    bool valid;
};

TEST(TextDecode, ValidAndInvalidSequences)
{
    const DecodeCase cases[] = {
        { "A", U'A', 1, true }, { "\xC3\xA9", U'é', 2, true }, { "\xE2\x82\xAC", U'€', 3, true },
        { "\xF0\x9F\x98\x80", U'😀', 4, true }, { "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true },
        { "\x80", Text::kReplacement, 1, false }, // stray continuation byte
        { "\xC0\xAF", Text::kReplacement, 1, false }, // overlong "/"
        { "\xE0\x80\xAF", Text::kReplacement, 1, false }, // overlong "/"
        { "\xED\xA0\x80", Text::kReplacement, 1, false }, // surrogate D800
        { "\xF4\x90\x80\x80", Text::kReplacement, 1, false }, // beyond U+10FFFF
        { "\xC3", Text::kReplacement, 1, false }, // cut short
        { "\xE2\x82"
          "A",
            Text::kReplacement, 1, false }, // cut by ASCII
        { "\xFF", Text::kReplacement, 1, false },
        { "\xEF\xBF\xBD", Text::kReplacement, 3, true }, // a real U+FFFD is valid
    };
    for (const auto& c : cases) {
        Text::Char got = Text::Decode(c.bytes);
        EXPECT_EQ(got.ch, c.ch) << c.bytes;
        EXPECT_EQ(got.size, c.size) << c.bytes;
        EXPECT_EQ(got.valid, c.valid) << c.bytes;
    }
    EXPECT_EQ(Text::Decode("").size, 0);
}

TEST(TextDecode, EmbeddedNulIsACharacter)
{
    std::string_view text("\0x", 2);
    EXPECT_EQ(Text::Decode(text).size, 1);
    EXPECT_TRUE(Text::Decode(text).valid);
}

// Splits a text into characters from the front and from the back.
std::vector<size_t> ForwardStarts(std::string_view text)
{
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < text.size(); pos += Text::Decode(text.substr(pos)).size)
        starts.push_back(pos);
    return starts;
}

std::vector<size_t> BackwardStarts(std::string_view text)
{
    std::vector<size_t> starts;
    for (size_t end = text.size(); end > 0; end = Text::PrevStart(text, end))
        starts.insert(starts.begin(), Text::PrevStart(text, end));
    return starts;
}

TEST(TextDecode, BackwardSplitsLikeForward)
{
    const char* texts[] = { "a\xC3\xA9z", "\xE2\x82\xAC\xAC", "\xC3\xA9\xA9", "\xF0\x9F\x98",
        "\xE2\xC3\xA9", "\x80\x80\x80\x80\x80", "\xF0\x9F\x98\x80\x80" };
    for (const char* text : texts)
        EXPECT_EQ(BackwardStarts(text), ForwardStarts(text)) << text;
}

TEST(TextEncode, RoundTripsEverySizeAndRejectsNonScalars)
{
    for (char32_t ch : { U'A', U'é', U'€', U'😀', char32_t(0x10FFFF) }) {
        char out[4];
        int size = Text::Encode(ch, out);
        Text::Char back = Text::Decode(std::string_view(out, size));
        EXPECT_EQ(back.ch, ch);
        EXPECT_EQ(back.size, size);
    }
    char out[4];
    EXPECT_EQ(Text::Encode(0xD800, out), 0);
    EXPECT_EQ(Text::Encode(0x110000, out), 0);
}

struct WidthCase {
    const char* text;
    int columns;
};

TEST(TextWidth, CountsDisplayColumns)
{
    const WidthCase cases[] = {
        { "hello", 5 },
        { "\xC3\xA9", 1 }, // é composed
        { "e\xCC\x81", 1 }, // é decomposed: e + combining acute
        { "\xE4\xB8\xAD\xE6\x96\x87", 4 }, // 中文
        { "\xF0\x9F\x98\x80", 2 }, // 😀
        { "a\tb\x1B\x7F", 5 }, // controls take a cell for their mark
        { "\xC2\x85", 1 }, // a C1 control
        { "\xE2\x80\x8B", 0 }, // zero width space
        { "\xE1\x84\x80\xE1\x85\xA1", 2 }, // Hangul jamo: the vowel joins the consonant
        { "\xFF\xFE", 2 }, // invalid bytes show as U+FFFD each
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::Width(c.text), c.columns) << c.text;
}

struct FitCase {
    const char* text;
    int columns;
    size_t startBytes;
    int startColumns;
    size_t endBytes;
    int endColumns;
};

TEST(TextFit, NeverSplitsACharacterOrHalvesAWideOne)
{
    const FitCase cases[] = {
        { "abcdef", 4, 4, 4, 4, 4 },
        { "abc", 10, 3, 3, 3, 3 },
        { "abc", 0, 0, 0, 0, 0 },
        { "a\xE4\xB8\xAD"
          "b",
            2, 1, 1, 1, 1 }, // a中b: the wide one does not fit half
        { "a\xE4\xB8\xAD"
          "b",
            3, 4, 3, 4, 3 },
        { "\xE4\xB8\xAD\xE6\x96\x87", 3, 3, 2, 3, 2 },
        { "xe\xCC\x81", 2, 4, 2, 4, 2 }, // the mark stays with its e
        { "e\xCC\x81y", 1, 3, 1, 1, 1 }, // from the end: no lone mark
        { "\xC3\xA9\xC3\xA9", 1, 2, 1, 2, 1 },
        { "\xFF"
          "ab",
            2, 2, 2, 2, 2 },
    };
    for (const auto& c : cases) {
        Fit start = Text::FitStart(c.text, c.columns);
        Fit end = Text::FitEnd(c.text, c.columns);
        EXPECT_EQ(start.bytes, c.startBytes) << c.text << " in " << c.columns;
        EXPECT_EQ(start.columns, c.startColumns) << c.text << " in " << c.columns;
        EXPECT_EQ(end.bytes, c.endBytes) << c.text << " in " << c.columns;
        EXPECT_EQ(end.columns, c.endColumns) << c.text << " in " << c.columns;
    }
}

TEST(TextFit, SuffixOfOnlyMarksIsWholeWhenItFits)
{
    std::string_view marks = "\xCC\x81\xCC\x81";
    EXPECT_EQ(Text::FitEnd(marks, 0).bytes, marks.size());
}

struct UpperCase {
    const char* text;
    const char* upper;
};

TEST(TextUpper, KeepsTheByteLength)
{
    const UpperCase cases[] = {
        { "abc-xyz", "ABC-XYZ" }, { "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89" }, // été -> ÉTÉ
        { "\xD1\x8F", "\xD0\xAF" }, // я -> Я
        { "\xC3\x9F", "\xC3\x9F" }, // ß has no one-character upper case
        { "\xEF\xAC\x81", "\xEF\xAC\x81" }, // ﬁ
        { "\xC7\xB0", "\xC7\xB0" }, // ǰ
        { "\xC4\xB1", "\xC4\xB1" }, // ı would become the shorter I
        { "\xE2\xB1\xA5", "\xE2\xB1\xA5" }, // ⱥ would become the shorter Ⱥ
        { "a\xFF"
          "b\xC3",
            "A\xFF"
            "B\xC3" }, // invalid bytes stay
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        Text::UpperInPlace(text.data(), text.size());
        EXPECT_EQ(text, c.upper) << c.text;
    }
}

// Only a to z change; every other byte, UTF-8 lead and continuation bytes
// included, stays as it is.
TEST(TextUpper, AsciiOnlyTouchesLetters)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    std::string upper = all;
    Text::UpperAsciiInPlace(upper.data(), upper.size());
    for (int byte = 0; byte < 256; ++byte) {
        char expected = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : all[byte];
        EXPECT_EQ(upper[byte], expected) << byte;
    }
}

TEST(TextCp437, GraphicBytes)
{
    EXPECT_EQ(Text::Cp437(0x00), U' ');
    EXPECT_EQ(Text::Cp437(0x01), U'☺');
    EXPECT_EQ(Text::Cp437(0x10), U'►');
    EXPECT_EQ(Text::Cp437(0x1F), U'▼');
    EXPECT_EQ(Text::Cp437('A'), U'A');
    EXPECT_EQ(Text::Cp437(0x7F), U'⌂');
    EXPECT_EQ(Text::Cp437(0xB3), U'│');
    EXPECT_EQ(Text::Cp437(0xC9), U'╔');
    EXPECT_EQ(Text::Cp437(0xDB), U'█');
    EXPECT_EQ(Text::Cp437(0xFB), U'√');
}

TEST(TextCompose, ComposesWhereASingleCharacterExists)
{
    EXPECT_EQ(Text::Compose(U'e', 0x0301), U'é');
    EXPECT_EQ(Text::Compose(U'é', 0x0323), 0U); // ẹ́ has no single character
    EXPECT_EQ(Text::Compose(U'q', 0x0301), 0U);
    EXPECT_EQ(Text::Compose(0x1100, 0x1161), 0xAC00U); // Hangul jamo into 가
    EXPECT_EQ(Text::Compose(U'a', U'b'), 0U);
}

// Renders cells as text: wide second halves as "|", for readable expectations.
std::u32string Render(const std::vector<Cell>& cells, int used)
{
    std::u32string out;
    for (int i = 0; i < used; ++i)
        out += cells[i].wide == 2 ? U'|' : cells[i].ch;
    return out;
}

struct CellsCase {
    const char* text;
    int columns;
    std::u32string shown;
};

TEST(TextLayCells, LaysCharactersIntoCells)
{
    const CellsCase cases[] = {
        { "abc", 5, U"abc" },
        { "abcdef", 3, U"abc" },
        { "a\xE4\xB8\xAD"
          "b",
            4, U"a中|b" },
        { "a\xE4\xB8\xAD"
          "b",
            2, U"a " }, // no half of 中: a blank instead
        { "e\xCC\x81t\xCC\x81", 5, U"ét" }, // t + acute has no composed form
        { "\xCC\x81x", 5, U"x" }, // a mark with nothing before it
        { "a\tb\x1B", 5, U"a\u25CBb\u2190" }, // controls as their pictures
        { "\x01\x7F\xC2\x9B", 5, U"\u263A\u2302\uFFFD" },
        { "\xFF", 5, U"\uFFFD" },
        { "\xE4\xB8\xAD\xE3\x82\x99", 5, U"中|" }, // a mark after a wide character
        { "\xE1\x84\x80\xE1\x85\xA1!", 5, U"가|!" }, // decomposed Hangul joins up
        { "", 5, U"" },
    };
    for (const auto& c : cases) {
        std::vector<Cell> cells(c.columns, Cell { U'#', 0, 0 });
        int used = Text::LayCells(c.text, 0x1E, cells.data(), c.columns);
        EXPECT_EQ(Render(cells, used), c.shown) << c.text;
        for (int i = 0; i < used; ++i)
            EXPECT_EQ(cells[i].attr, 0x1E);
        for (int i = used; i < c.columns; ++i)
            EXPECT_EQ(cells[i].ch, U'#') << "cell " << i << " of " << c.text << " was written";
    }
}

TEST(TextLayCells, WideCharacterHalves)
{
    Cell cells[2];
    ASSERT_EQ(Text::LayCells("\xE4\xB8\xAD", 0x07, cells, 2), 2);
    EXPECT_EQ(cells[0], (Cell { U'中', 0x07, 1 }));
    EXPECT_EQ(cells[1], (Cell { U' ', 0x07, 2 }));
}

// Line output (what is printed before a command runs, start-up lines) goes
// through the same marks: nothing a name holds acts on the terminal.
TEST(TextAppendVisible, ShowsEveryControlAsAMark)
{
    struct Case {
        std::string text;
        bool keepLineBreaks;
        std::string shown;
    };
    const Case cases[] = {
        { "dir>./x\x1b[2Jy\n", true, "dir>./x\u2190[2Jy\n" },
        { "a\nb", false, "a\u25D9b" },
        { "t\ta\rb\x07", true, "t\u25CBa\u266Ab\u2022" },
        { std::string("n\0m", 3), true, "n m" },
        { "\xC2\x9B"
          "2J\xFF",
            true, "\uFFFD2J\uFFFD" },
        { "caf\xC3\xA9 \xE4\xB8\xAD", true, "caf\xC3\xA9 \xE4\xB8\xAD" },
    };
    for (const Case& c : cases) {
        std::string out = "> ";
        Text::AppendVisible(out, c.text, c.keepLineBreaks);
        EXPECT_EQ(out, "> " + c.shown) << c.text;
    }
}

} // namespace
