/*
 * Tests UCptoUc and UUctoCp, the locale-based page queries, UUpCase and the colour palette reset
 * with gtest. Single-byte pages are checked in both directions against known byte strings.
 * UTF-16LE and UTF-8 are checked for how their counts and output buffer limits behave. Unknown
 * pages and bad arguments are checked for their -1 return and the error code that KeGetError
 * reports. The locale test rewrites LC_ALL, LC_CTYPE and LANG, then puts them back.
 */
#include "platform/KeError.h"
#include "vantor/CodePage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::u16string ToUnicode(int codePage, const std::string& text)
{
    // Prefilled with '#' so that any unit the call leaves unwritten shows up in the comparison.
    std::u16string out(text.size(), u'#');
    EXPECT_EQ(UCptoUc(codePage, text.data(), out.data(), static_cast<int>(text.size())), 0);
    return out;
}

std::string FromUnicode(int codePage, const std::u16string& text)
{
    std::string out(text.size(), '#');
    EXPECT_EQ(UUctoCp(codePage, text.data(), out.data(), static_cast<int>(text.size())), 0);
    return out;
}

struct RoundTrip {
    int codePage;
    std::string bytes;
    std::u16string unicode;
};

// Each case runs in both directions and must leave KeGetError at 0.
TEST(CodePage, SingleBytePagesRoundTrip)
{
    const RoundTrip cases[] = {
        { 866, "\x8F\xE0\xA8\xA2\xA5\xE2", u"Привет" },
        { 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет" },
        { 20866, "\xF0\xD2\xC9\xD7\xC5\xD4", u"Привет" },
        { 437, "\xC9\xCD\xBB\xBA\xC8\xBC\xB0\xDB", u"╔═╗║╚╝░█" },
        { 1252, "caf\xE9 \x80", u"café €" }, { 28595, "\xBF", u"П" },
        { 1258, "Ba\xD2", u"Ba\u0309" }, // iconv holds base letters back on this page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUnicode(c.codePage, c.bytes), c.unicode) << c.codePage;
        EXPECT_EQ(FromUnicode(c.codePage, c.unicode), c.bytes) << c.codePage;
        EXPECT_EQ(KeGetError(), 0);
    }
}

// Passes only if each of the 256 bytes maps to a character whose lowest byte in the reverse
// direction is that byte itself.
TEST(CodePage, EveryByteOf866SurvivesTheRoundTrip)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(FromUnicode(866, ToUnicode(866, all)), all);
}

TEST(CodePage, MissingCharactersBecomeTheDefault)
{
    // 1251 has the euro sign at 0x88 but has no 語, which therefore becomes '?'.
    EXPECT_EQ(FromUnicode(1251, u"a€語"), "a\x88?");
    EXPECT_EQ(FromUnicode(437, u"Я"), "?");
    // A byte the page leaves undefined has no character.
    EXPECT_EQ(ToUnicode(1251, "\x98"), u"\uFFFD");
}

TEST(CodePage, Utf16LittleEndianCountsUnits)
{
    // Counts are in UTF-16 units: 2 units are the 4 bytes 41 00 and 2F 04, that is A and U+042F.
    std::string bytes("A\0\x2F\x04", 4);
    std::u16string units(2, u'#');
    ASSERT_EQ(UCptoUc(1200, bytes.data(), units.data(), 2), 0);
    EXPECT_EQ(units, u"AЯ");
    std::string out(4, '#');
    ASSERT_EQ(UUctoCp(1200, u"AЯ", out.data(), 2), 0);
    EXPECT_EQ(out, bytes);
}

TEST(CodePage, Utf8InputFillsTheRestWithZeros)
{
    // Eight bytes give eight units: Я takes one, the four-byte emoji a surrogate pair, ! one and
    // the invalid 0xFF one U+FFFD, which leaves three units of zeros.
    EXPECT_EQ(ToUnicode(65001, "\xD0\xAF\xF0\x9F\x98\x80!\xFF"),
        std::u16string(u"Я\U0001F600!\uFFFD\0\0\0", 8));
}

TEST(CodePage, Utf8OutputStopsBeforeACharacterThatDoesNotFit)
{
    std::string out(3, '#');
    // a and the two bytes of Я fill all three bytes, so b does not fit: the call returns -1 and
    // sets error 111.
    EXPECT_EQ(UUctoCp(65001, u"aЯb", out.data(), 3), -1);
    EXPECT_EQ(KeGetError(), 111);
    EXPECT_EQ(out, std::string("a\xD0\xAF", 3));

    std::string tight(3, '#');
    EXPECT_EQ(UUctoCp(65001, u"Я€x", tight.data(), 3), -1);
    EXPECT_EQ(tight, std::string("\xD0\xAF\0", 3)); // never a partial sequence

    std::string paired(4, '#');
    // The emoji's four bytes fill the buffer, so nothing after it can be written and the call
    // returns -1.
    EXPECT_EQ(UUctoCp(65001, u"\U0001F600\xD800x", paired.data(), 4), -1);
    EXPECT_EQ(paired, "\xF0\x9F\x98\x80");

    std::string lone(3, '#');
    const char16_t unpaired[] = { 0xDC00, u'x', u'y' };
    // A low surrogate with no high surrogate before it becomes '?', and the call still succeeds.
    EXPECT_EQ(UUctoCp(65001, unpaired, lone.data(), 3), 0);
    EXPECT_EQ(lone, "?xy");
}

TEST(CodePage, ProbeAndFailureForms)
{
    for (int known :
        { 437, 850, 852, 866, 874, 1250, 1251, 1258, 20866, 21866, 28591, 28605, 1200, 65001 }) {
        EXPECT_EQ(UCptoUc(known, nullptr, nullptr, 0), 0) << known;
        EXPECT_EQ(UUctoCp(known, nullptr, nullptr, 0), 0) << known;
    }
    // Unknown numbers fail even with null buffers and a zero count, and they set error 87.
    for (int unknown : { 0, 1, 12345, 28602, 65000 }) {
        EXPECT_EQ(UCptoUc(unknown, nullptr, nullptr, 0), -1) << unknown;
        EXPECT_EQ(KeGetError(), 87);
    }
    char16_t unit[1];
    char byte[1] = { 'a' };
    // For a known page, a zero count fails once real buffers are given, and so does a null source
    // with a count of 1.
    EXPECT_EQ(UCptoUc(866, byte, unit, 0), -1);
    EXPECT_EQ(UUctoCp(866, unit, byte, 0), -1);
    EXPECT_EQ(UCptoUc(866, nullptr, unit, 1), -1);
    EXPECT_EQ(UCptoUc(12345, byte, unit, 1), -1);
    EXPECT_EQ(KeGetError(), 87);
}

TEST(CodePage, ConsoleAndLanguagePages)
{
    struct Case {
        const char* lang;
        int oem;
        int ansi;
    };
    // clang-format off
    const Case cases[] = {
        {"ru_RU.UTF-8", 866, 1251}, {"de_DE.UTF-8", 850, 1252}, {"en_GB", 437, 1252},
        {"fr_FR.UTF-8", 437, 1252}, {"C", 437, 1252}, {"", 437, 1252},
    };
    // clang-format on
    std::string saved[3];
    const char* names[] = { "LC_ALL", "LC_CTYPE", "LANG" };
    // Clears all three variables, so that in the loop below only LANG decides; an empty saved
    // value marks a variable to leave unset on restore.
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        saved[i] = value != nullptr ? value : "";
        unsetenv(names[i]);
    }
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(UGetOemCp(), c.oem) << c.lang;
        EXPECT_EQ(UGetAnsiCp(), c.ansi) << c.lang;
    }
    setenv("LC_CTYPE", "ru_RU.UTF-8", 1);
    EXPECT_EQ(UGetOemCp(), 866); // LC_CTYPE comes before LANG
    setenv("LC_ALL", "de_AT", 1);
    EXPECT_EQ(UGetOemCp(), 850); // and LC_ALL before both
    for (int i = 0; i < 3; ++i) {
        if (saved[i].empty())
            unsetenv(names[i]);
        else
            setenv(names[i], saved[i].c_str(), 1);
    }
    EXPECT_EQ(UGetConCp(), 65001);
}

struct UpCaseCase {
    std::string text;
    std::string upper;
    int result;
};

TEST(CodePage, UpCaseKeepsTheByteLength)
{
    // Characters whose upper case would change the byte length, such as ß, ﬁ and ǰ, stay as they
    // are; invalid bytes pass through unchanged, and input with nothing valid returns -1.
    const UpCaseCase cases[] = {
        { "readme.txt", "README.TXT", 0 },
        { "\xC3\xA9\xD1\x8F", "\xC3\x89\xD0\xAF", 0 }, // éя -> ÉЯ
        { "\xC3\x9F\xEF\xAC\x81\xC7\xB0", "\xC3\x9F\xEF\xAC\x81\xC7\xB0", 0 }, // ß ﬁ ǰ stay
        { "a\xFF", "A\xFF", 0 },
        { "\xFF\xC3", "\xFF\xC3", -1 }, // nothing to convert
        { "", "", 0 },
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(UUpCase(text.data(), static_cast<int>(text.size())), c.result) << c.text;
        EXPECT_EQ(text, c.upper);
    }
    EXPECT_EQ(UUpCase(nullptr, 3), -1);
    EXPECT_EQ(KeGetError(), 87);
}

TEST(CodePage, UpCaseStopsAtTheGivenLength)
{
    std::string text = "abc";
    EXPECT_EQ(UUpCase(text.data(), 2), 0);
    EXPECT_EQ(text, "ABc");
}

TEST(Palette, DefaultsComeBackAfterChanges)
{
    const uint8_t expected[kPaletteSize] = { 0x3F, 0x3E, 0x37, 0x0F, 0x0E, 0x70, 0x70, 0x70, 0x74,
        0x70, 0x74, 0x30, 0x3E, 0x30, 0x03, 0x47, 0x4F, 0x1B, 0x1B, 0x07, 0x70, 0x30, 0x1E, 0x3E,
        0x1E, 0x30, 0x70, 0x07, 0x3F, 0x1B, 0x30, 0x30, 0x07, 0x1B, 0x3F, 0x1E, 0x30 };
    // Scrambles the palette in place through the returned pointer, so the reset must overwrite
    // every entry to pass.
    uint8_t* palette = ColGetPalette();
    for (int i = 0; i < kPaletteSize; ++i)
        palette[i] = static_cast<uint8_t>(0xA5 ^ i);
    ColDefaultPalette();
    EXPECT_EQ(ColGetPalette(), palette); // the same live array
    EXPECT_EQ(std::vector<uint8_t>(palette, palette + kPaletteSize),
        std::vector<uint8_t>(expected, expected + kPaletteSize));
}

} // namespace
