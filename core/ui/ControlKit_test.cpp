// The text rules the controls share: characters with their marks, captions
// and hot keys.
#include "ui/ControlKit.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlKitTest, HotKeysCompareUpperCasedWholeCharacters)
{
    struct Case {
        const char* caption;
        char32_t typed;
        bool match;
    };
    const Case cases[] = {
        { "~OK", U'o', true },
        { "~OK", U'O', true },
        { "~OK", U'k', false },
        { "Skip a~ll", U'L', true },
        { "~Да", U'д', true },
        { "~éte", U'É', true },
        // "~~" shows a tilde marked as the hot key; the letter after it is
        // plain.
        { "~~x", U'x', false },
        { "~~x", U'~', true },
        { "no key", U'n', false },
        { "end~", U'~', false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlKit::HasHotKey(c.caption, c.typed), c.match) << c.caption;
}

TEST(ControlKitTest, CaptionsAndCharactersByColumns)
{
    EXPECT_EQ(ControlKit::CaptionWidth("Skip a~ll"), 8);
    EXPECT_EQ(ControlKit::CaptionWidth("~中文"), 4);
    EXPECT_EQ(ControlKit::CaptionWidth("~~"), 1);
    // A base with its combining mark is one character; an invalid byte is one.
    ControlKit::CharIndex chars("e\xCC\x81\xFFx\t");
    ASSERT_EQ(chars.Count(), 4);
    EXPECT_EQ(chars.Char(0), "e\xCC\x81");
    EXPECT_EQ(chars.Char(1), "\xFF");
    EXPECT_EQ(chars.IndexAt(2), 1);
    EXPECT_EQ(chars.IndexAt(99), 4);
    EXPECT_TRUE(chars.IsWord(1)) << "a byte of a legacy code page";
    EXPECT_FALSE(chars.IsWord(3));
    EXPECT_EQ(ControlKit::CharWidth("\t"), 1) << "a control takes the cell of its mark";
}

} // namespace
