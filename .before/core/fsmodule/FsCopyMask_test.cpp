// Destination masks: the walk of a mask over a name, character by character.
#include "fsmodule/FsCopyMask.h"

#include <gtest/gtest.h>

namespace {

TEST(FsCopyMask, GivesTheNameTheMaskMakes)
{
    struct Case {
        const char* mask;
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        { "*.bak", "readme.txt", "readme.bak" },
        { "*", "readme.txt", "readme.txt" },
        { "*.*", "readme.txt", "readme.txt" },
        { "A?C?", "readme.txt", "AeCd" },
        { "?????????", "abc", "abc" },
        { "x*", "readme", "xeadme" },
        { "*_old", "notes", "notes_old" },
        // The walk ends with the mask: the "*" stops at the first dot.
        { "*.bak", "archive.tar.gz", "archive.bak" },
        { "*.", "archive.tar.gz", "archive." },
        { "new*.txt", "a", "new.txt" },
        { "?*", "a", "a" },
        // A "?" takes a whole character, even one of several bytes.
        { "?x?",
            "\xc3\xa4"
            "b\xe6\x97\xa5",
            "\xc3\xa4x\xe6\x97\xa5" },
        { "*.bak", "\xe6\x97\xa5\xe8\xa8\x98.txt", "\xe6\x97\xa5\xe8\xa8\x98.bak" },
        // Bytes that are no UTF-8 stay as they are, one at a time.
        { "?-?",
            "\xff\xfe"
            "c",
            "\xff-c" },
        { "*.c", "\x80\x80.h", "\x80\x80.c" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FsApplyMask(c.mask, c.name), c.result) << c.mask << " on " << c.name;
}

TEST(FsCopyMask, AMaskHasAWildcard)
{
    EXPECT_TRUE(FsIsMask("*.bak"));
    EXPECT_TRUE(FsIsMask("a?c"));
    EXPECT_FALSE(FsIsMask("readme.txt"));
    EXPECT_FALSE(FsIsMask(""));
}

} // namespace
