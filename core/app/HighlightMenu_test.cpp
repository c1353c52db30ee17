// How the highlighting editor shows a rule's conditions and takes its
// marker.
#include "app/HighlightMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(HighlightRow, LettersShowTheConditionsThatMustHold)
{
    HighlightEntry any;
    EXPECT_EQ(ConditionLetters(any), "-------");
    HighlightEntry entry;
    // archive, read-only, hidden, directory, system, compressed, encrypted
    entry.conditions = { 1, 0, 1, 1, 2, 1, 0 };
    // Shown as archive, read-only, hidden, system, compressed, encrypted,
    // directory.
    EXPECT_EQ(ConditionLetters(entry), "A-H-C-D");
}

TEST(HighlightMarker, IsTheFirstCharacterInTheCodePageOfTheMarkers)
{
    struct Case {
        const char* typed;
        uint8_t byte;
    };
    // clang-format off
    const Case cases[] = {
        { "", 0 }, { "/", '/' }, { "*x", '*' }, { "\t", 0 },
        { "\u2666", 0 }, { "\u2592", 0xB1 }, { "\u25A0", 0xFE }, { "\u4E2D", 0 },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(MarkerByte(c.typed), c.byte) << c.typed;
}

} // namespace
