// The modes read from a program's output, kitty keyboard stacks above all.
#include "TermModes.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// Feeds byte by byte and joins the replies, as output arrives in chunks of any size.
std::string Feed(TermModes& modes, std::string_view output)
{
    std::string replies;
    for (char byte : output)
        replies += modes.Feed(byte);
    return replies;
}

// One case: a label for the failure message, the program's output, and the top flags expected
// after it.
struct StackCase {
    const char* what;
    std::string output;
    unsigned flags;
};

TEST(TermModesTest, KittyStacksFollowPushPopAndSet)
{
    // Each case gets a fresh TermModes below, so no stack carries over; "pop several" pushes 1, 2,
    // 3 and pops two, leaving 1.
    const StackCase cases[] = {
        { "nothing pushed", "", 0 },
        { "push", "\x1b[>1u", 1 },
        { "push twice, pop once", "\x1b[>1u\x1b[>11u\x1b[<u", 1 },
        { "pop more than pushed", "\x1b[>1u\x1b[<1u\x1b[<1u", 0 },
        { "pop several", "\x1b[>1u\x1b[>2u\x1b[>3u\x1b[<2u", 1 },
        { "push without flags", "\x1b[>1u\x1b[>u", 0 },
        { "set replaces", "\x1b[>1u\x1b[=8u", 8 },
        { "set adds", "\x1b[>1u\x1b[=8;2u", 9 },
        { "set removes", "\x1b[>11u\x1b[=1;3u", 10 },
        { "set on an empty stack", "\x1b[=3u", 3 },
        { "flags beyond the five are dropped", "\x1b[>255u", 31 },
        { "the alternate screen has its own stack", "\x1b[>1u\x1b[?1049h", 0 },
        { "and its own pushes", "\x1b[>1u\x1b[?1049h\x1b[>8u", 8 },
        { "back on the main screen", "\x1b[>1u\x1b[?1049h\x1b[>8u\x1b[?1049l", 1 },
        { "a full reset clears them",
            "\x1b[>1u\x1b"
            "c",
            0 },
        { "CSI u alone restores the cursor", "\x1b[>1u\x1b[u", 1 },
        { "inside a title it is text", "\x1b]2;\x1b[>1u\x07", 0 },
        { "with an intermediate it is another sequence", "\x1b[>1 u", 0 },
    };
    for (const StackCase& c : cases) {
        TermModes modes(TermModes::Kitty::Emulated);
        Feed(modes, c.output);
        EXPECT_EQ(modes.KittyFlags(), c.flags) << c.what;
    }
}

TEST(TermModesTest, FullStackDropsItsOldestEntry)
{
    TermModes modes(TermModes::Kitty::Emulated);
    // Twenty pushes onto a stack that holds sixteen: 1 to 4 are dropped, 20 is on top.
    for (int flags = 1; flags <= 20; ++flags)
        Feed(modes, "\x1b[>" + std::to_string(flags) + "u");
    EXPECT_EQ(modes.KittyFlags(), 20u);
    // Popping fifteen of the sixteen leaves the oldest survivor, 5.
    Feed(modes, "\x1b[<15u");
    EXPECT_EQ(modes.KittyFlags(), 5u);
    Feed(modes, "\x1b[<u");
    EXPECT_EQ(modes.KittyFlags(), 0u);
}

TEST(TermModesTest, AnswersKittyQueriesOnlyWhenEmulating)
{
    TermModes kitty(TermModes::Kitty::Emulated);
    // An empty stack is reported as flags 0.
    EXPECT_EQ(Feed(kitty, "\x1b[?u"), "\x1b[?0u");
    EXPECT_EQ(Feed(kitty, "\x1b[>13u"), "");
    // A query split across reads is still one query.
    EXPECT_EQ(Feed(kitty, "\x1b["), "");
    // The scanner's state survives between calls, so the reply comes with the second half.
    EXPECT_EQ(Feed(kitty, "?u"), "\x1b[?13u");

    TermModes xterm(TermModes::Kitty::Off);
    // Without emulation nothing is pushed and the query gets no reply.
    EXPECT_EQ(Feed(xterm, "\x1b[>1u\x1b[?u"), "");
    EXPECT_EQ(xterm.KittyFlags(), 0u);
}

TEST(TermModesTest, TracksCursorKeysAndBracketedPaste)
{
    TermModes modes(TermModes::Kitty::Off);
    EXPECT_EQ(modes.CursorKeyMode(), CursorKeys::Normal);
    Feed(modes, "\x1b[?1h");
    EXPECT_EQ(modes.CursorKeyMode(), CursorKeys::Application);
    EXPECT_FALSE(modes.BracketedPaste());
    // One sequence clears two modes, then paste is turned back on by itself.
    Feed(modes, "\x1b[?1;2004l\x1b[?2004h");
    EXPECT_EQ(modes.CursorKeyMode(), CursorKeys::Normal);
    EXPECT_TRUE(modes.BracketedPaste());
    // Split into two literals because "\x1bc" would be read as a single hex escape.
    Feed(modes,
        "\x1b"
        "c");
    EXPECT_FALSE(modes.BracketedPaste());
}

TEST(TermModesTest, TracksTheKeypadMode)
{
    TermModes modes(TermModes::Kitty::Off);
    EXPECT_EQ(modes.KeypadMode(), Keypad::Numeric);
    // Cursor key mode does not touch the keypad; only "ESC =" does.
    Feed(modes, "\x1b[?1h\x1b=");
    EXPECT_EQ(modes.KeypadMode(), Keypad::Application);
    Feed(modes, "\x1b>");
    EXPECT_EQ(modes.KeypadMode(), Keypad::Numeric);
    // The reset returns the keypad to numeric even right after "ESC =".
    Feed(modes,
        "\x1b=\x1b"
        "c");
    EXPECT_EQ(modes.KeypadMode(), Keypad::Numeric);
}

} // namespace
} // namespace e2e
