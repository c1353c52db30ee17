/*
 * Checks EditCodec on hand-built lines in UTF-8, UTF-16LE and single-byte pages. The boundaries
 * found forward with Next must equal those found backward with Prev. ColumnOf and PositionAt must
 * map each boundary and its column onto each other. Text must convert both ways unchanged, and
 * Decode must give the expected glyph for single characters. The last test sorts page numbers into
 * known and unknown.
 */
#include "editor/EditCodec.h"

#include <gtest/gtest.h>

namespace {

struct ColumnCase {
    const char* name;
    int codePage;
    std::string line;
    // The list includes 0 and line.size(), and columns has one entry per boundary.
    std::vector<size_t> starts; // every character boundary
    std::vector<int> columns; // the column of each boundary
};

// Where characters start and which columns they take, in each kind of
// code page.
TEST(EditCodecTest, CharactersAndTheirColumns)
{
    // clang-format off
    const ColumnCase cases[] = {
        { "ASCII and a tab", 65001, "a\tb", { 0, 1, 2, 3 }, { 0, 1, 8, 9 } },
        { "accented and wide", 65001, "é日x", { 0, 2, 5, 6 }, { 0, 1, 3, 4 } },
        { "a mark stays with its letter", 65001, "e\xcc\x81x", { 0, 3, 4 }, { 0, 1, 2 } },
        { "invalid bytes are one column each", 65001, "\xff\xc3", { 0, 1, 2 }, { 0, 1, 2 } },
        { "controls take a column", 65001, std::string("\x01\0", 2), { 0, 1, 2 }, { 0, 1, 2 } },
        { "single-byte page", 1251, "\xef\xf0", { 0, 1, 2 }, { 0, 1, 2 } },
        { "UTF-16 units and a pair", 1200, std::string("a\0\x3d\xd8\x00\xde", 6), { 0, 2, 6 },
            { 0, 1, 3 } },
    };
    // clang-format on
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditCodec codec(c.codePage);
        // Each Next result is appended until the end, so the list ends with line.size(), as the
        // expected starts do.
        std::vector<size_t> starts { 0 };
        for (size_t at = 0; at < c.line.size();)
            starts.push_back(at = codec.Next(c.line, at));
        EXPECT_EQ(starts, c.starts);
        std::vector<size_t> back { c.line.size() };
        // Inserting at the front keeps the backward walk in the same order as the forward one.
        for (size_t at = c.line.size(); at > 0;)
            back.insert(back.begin(), at = codec.Prev(c.line, at));
        EXPECT_EQ(back, c.starts) << "backwards finds the same characters";
        for (size_t k = 0; k < c.starts.size(); ++k) {
            EXPECT_EQ(codec.ColumnOf(c.line, c.starts[k]), c.columns[k]);
            // PositionAt must give each boundary back from its column. For example, in "a\tb"
            // column 8 gives 2.
            EXPECT_EQ(codec.PositionAt(c.line, c.columns[k]), c.starts[k]);
        }
    }
}

TEST(EditCodecTest, PositionsInsideACharacterGoToItsStart)
{
    EditCodec codec(65001);
    // Byte 2 lies inside 日 (bytes 1 to 3), byte 4 is b, and 9 is past the end, so it clamps to the
    // line's size, 5.
    EXPECT_EQ(codec.Align("a日b", 2), 1u);
    EXPECT_EQ(codec.Align("a日b", 4), 4u);
    EXPECT_EQ(codec.Align("a日b", 9), 5u);
    EXPECT_EQ(codec.PositionAt("日b", 1), 3u) << "the column right of a split wide character";
}

struct ConvertCase {
    int codePage;
    std::string fileBytes;
    std::string utf8;
};

TEST(EditCodecTest, TextGoesBetweenTheFilesCodePageAndUtf8)
{
    // clang-format off
    const ConvertCase cases[] = {
        { 65001, "d\xc3\xa9j\xff", "d\xc3\xa9j\xff" },
        { 1251, "\xef\xf0\xe8", "при" },
        { 437, "\x82t\x82", "été" },
        { 1200, std::string("h\0\xe9\0", 4), "hé" },
    };
    // clang-format on
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.codePage);
        EditCodec codec(c.codePage);
        // Each case is converted both ways, so any byte lost or changed on either side fails it.
        EXPECT_EQ(codec.ToUtf8(c.fileBytes), c.utf8);
        EXPECT_EQ(codec.FromUtf8(c.utf8), c.fileBytes);
    }
    // A character the page lacks must come out as '?'.
    EXPECT_EQ(EditCodec(1251).FromUtf8("日"), "?") << "a character the page lacks";
}

TEST(EditCodecTest, WhatAScreenCellShows)
{
    EditCodec codec(65001);
    EXPECT_EQ(codec.Decode("\xff", 0).ch, U'\uFFFD');
    EXPECT_EQ(codec.Decode("\x01", 0).ch, U'\u263A') << "the glyph DOS showed";
    EXPECT_EQ(codec.Decode("e\xcc\x81", 0).ch, U'é') << "a mark composed";
    EXPECT_EQ(codec.Decode("\xcc\x81", 0).ch, U'\u25CC') << "a mark with no letter";
    EXPECT_EQ(codec.Decode("日", 0).width, 2);
    EXPECT_TRUE(codec.Decode("\t", 0).tab);
    EXPECT_EQ(EditCodec(1251).Decode("\xef", 0).ch, U'п');
    EXPECT_TRUE(EditCodec(1251).Decode("\xef", 0).word);
}

TEST(EditCodecTest, KnownCodePages)
{
    // UTF-8 and UTF-16 are known without a table; every other page is known only when
    // CodePageTable has one for it.
    for (int known : { 65001, 1200, 437, 866, 1251, 1252, 20866 })
        EXPECT_TRUE(EditCodePageKnown(known)) << known;
    for (int unknown : { 0, 1, -5, 99999 })
        EXPECT_FALSE(EditCodePageKnown(unknown)) << unknown;
}

} // namespace
