/*
 * Table-driven and example checks of the naming and parsing helpers; each table case's failure
 * message names its input.
 */
#include "PieceNames.h"

#include <gtest/gtest.h>

namespace filesplit {
namespace {

// ".profile" gives "" because its only dot is at the start, and "name." gives "name". A multibyte
// name is cut at its dot just as an ASCII one is.
TEST(DefaultName, CutsTheLastExtensionOnly)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        { "archive.tar.gz", "archive.tar" },
        { "movie.000",      "movie" },
        { "README",         "README" },
        { ".profile",       "" },
        { "name.",          "name" },
        { "dir.d\\file",    "dir.d\\file" }, // a dot before a backslash is no extension
        { "a.b\\c.txt",     "a.b\\c" },
        { "Фото.jpeg",      "Фото" },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DefaultName(c.name), c.expected) << c.name;
}

// %03u pads to three digits but never truncates, so 1000 gives four digits.
TEST(PieceName, NumbersWithThreeDigitsThenMore)
{
    EXPECT_EQ(PieceName("movie", 0), "movie.000");
    EXPECT_EQ(PieceName("movie", 7), "movie.007");
    EXPECT_EQ(PieceName("movie", 999), "movie.999");
    EXPECT_EQ(PieceName("movie", 1000), "movie.1000");
    EXPECT_EQ(PieceName("/tmp/a b", 12), "/tmp/a b.012");
}

TEST(PieceCount, TheLastPieceMayBeShorter)
{
    // 3000000 = 2 × 1457664 + 84672, so the remainder adds a third piece.
    EXPECT_EQ(PieceCount(3000000, 1457664), 3u);
    EXPECT_EQ(PieceCount(2 * 1457664, 1457664), 2u);
    EXPECT_EQ(PieceCount(1457664, 1457664), 1u);
    // A piece size of zero gives no pieces at all.
    EXPECT_EQ(PieceCount(5, 0), 0u);
}

// "18446744073709551615" is exactly UINT64_MAX and passes the overflow check, while one more is
// refused. "000" is refused as zero, and inner blanks, signs, suffixes and hex all fail the digit
// test.
TEST(ParsePieceSize, TakesWholePositiveNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<uint64_t> expected;
    };
    // clang-format off
    const Case cases[] = {
        { "1457664",               1457664 },
        { "  42 ",                 42 },
        { "18446744073709551615",  UINT64_MAX },
        { "18446744073709551616",  std::nullopt }, // does not fit
        { "0",                     std::nullopt },
        { "000",                   std::nullopt },
        { "",                      std::nullopt },
        { "   ",                   std::nullopt },
        { "12k",                   std::nullopt },
        { "-5",                    std::nullopt },
        { "1 000",                 std::nullopt },
        { "0x10",                  std::nullopt },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ParsePieceSize(c.text), c.expected) << '"' << c.text << '"';
}

TEST(PathIn, RelativeNamesAreInTheDirectory)
{
    EXPECT_EQ(PathIn("/home/u", "part"), "/home/u/part");
    EXPECT_EQ(PathIn("/home/u/", "sub/part"), "/home/u/sub/part");
    EXPECT_EQ(PathIn("/home/u", "/tmp/part"), "/tmp/part");
    // A directory that already ends in "/" gets no second slash.
    EXPECT_EQ(PathIn("/", "part"), "/part");
}

} // namespace
} // namespace filesplit
