#include "vantor/Util.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* name;
    const char* masks;
    int match;
};

TEST(MatchMask, Rules)
{
    const MaskCase cases[] = {
        { "ANY.TXT", "*", 1 },
        { "", "*", 0 },
        { "A", "", 0 },
        { "README", "*.*", 0 }, // no dot
        { "README.", "*.*", 1 },
        { "A.C.C", "*.C", 1 }, // resumes after the first ".C"
        { "AAB", "*AB", 1 },
        { "ABX", "*?X", 0 }, // "?" after "*" is a literal
        { "A?X", "*?X", 1 },
        { "A*B", "*\\*B", 0 }, // no escapes: "\" is a character
        { "A*B", "A**B", 1 }, // "*" after "*" is a literal too
        { "AXB", "A**B", 0 },
        { "A", "A??", 0 },
        { "AB", "A??", 0 },
        { "ABC", "A??", 1 },
        { "ABCD", "A??", 0 },
        { "README.TXT", "README,READ*", 1 },
        { "README.TXT", "README", 0 }, // the name is longer
        { "X.EXE", "*.COM,*.EXE", 1 },
        { "X.BAT", "*.COM,*.EXE", 0 },
        { "X", ",X", 1 }, // an empty mask matches nothing
        { "X", "X,", 1 },
        { "abc", "ABC", 0 }, // case counts
        { "ABCABD", "*ABD", 1 },
        { "MAKEFILE", "MAKE*FILE", 1 },
        { "MAKEFILEFILE", "MAKE*FILE", 1 },
        { "MAKEFIL", "MAKE*FILE", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.name, c.masks), c.match) << c.name << " ~ " << c.masks;
}

TEST(MatchMask, CharactersAreUtf8Sequences)
{
    const MaskCase cases[] = {
        { "\xC3\xA9", "?", 1 }, // é is one character
        { "\xC3\xA9", "??", 0 }, { "\xE4\xB8\xAD.TXT", "?.TXT", 1 }, // 中 too
        { "\xF0\x9F\x98\x80", "?", 1 }, { "\xFF", "?", 1 }, // an invalid byte is one character
        { "\xFF\xFE", "?", 0 }, { "\xC3\xA9", "*\xA9", 0 }, // no match inside a character
        { "A\xC3\xA9"
          "B",
            "*\xC3\xA9"
            "B",
            1 },
        { "\xC3\xA9\xC3\xA9", "\xC3\xA9*", 1 }, { "\xD0\xB0\xD0\xB1", "*\xD0\xB1", 1 }, // аб ~ *б
        { "\xD0\xB0\xD0\xB2", "*\xD0\xB1", 0 }, // same first byte, other character
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.name, c.masks), c.match) << c.name << " ~ " << c.masks;
    EXPECT_EQ(MatchMask(nullptr, "*"), 0);
    EXPECT_EQ(MatchMask("A", nullptr), 0);
}

// Masks like "*.EXE" (highlighting tries every name against lists of
// them) match the names that end with the text after "*", whatever comes
// before it; a mask whose text repeats its first character keeps the
// search's own order.
TEST(MatchMask, StarThenText)
{
    const MaskCase cases[] = {
        { "X.EXE", "*.EXE", 1 },
        { ".EXE", "*.EXE", 1 },
        { "EXE", "*.EXE", 0 },
        { "X.EX.EXE", "*.EXE", 1 },
        { "X.EXE.EX", "*.EXE", 0 },
        { "X.EXEE", "*.EXE", 0 },
        { "X.EXE", "*.exe", 0 },
        { "\xC3\xA9.EXE", "*.EXE", 1 },
        { "\xFF\xC3.EXE", "*.EXE", 1 },
        { "\xE4\xB8\xAD.EX\xC3\xA9", "*.EX", 0 },
        { "A.SH", "*.EXE,*.SH", 1 },
        { "A.SH.BAK", "*.EXE,*.SH", 0 },
        { "AB", "*B,", 1 },
        { "ABABAC", "*ABAC", 0 }, // the search does not step back into "ABA"
        { "XABAC", "*ABAC", 1 },
        { "A.TAR.GZ", "*.TAR.GZ", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.name, c.masks), c.match) << c.name << " ~ " << c.masks;
}

} // namespace
