// Reading text, colours and terminal properties back from libvterm.
#include "VtScreen.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

struct ColourCase {
    const char* sgr;
    int fg;
    int bg;
};

TEST(VtScreenTest, ColoursComeBackInAttributeOrder)
{
    constexpr int kDefault = ScreenCell::kDefaultColour;
    constexpr int kOther = ScreenCell::kOtherColour;
    // Indexes put blue in bit 0, green in bit 1 and red in bit 2, so red (31) is 4 and cyan (36)
    // is 3; bright colours add 8, while 256-colour and RGB come back as kOther.
    const ColourCase cases[] = {
        { "31;44", 4, 1 },
        { "32;43", 2, 6 },
        { "33;45", 6, 5 },
        { "34;46", 1, 3 },
        { "35;41", 5, 4 },
        { "36;42", 3, 2 },
        { "37;40", 7, 0 },
        { "30;47", 0, 7 },
        { "91;104", 12, 9 },
        { "97;100", 15, 8 },
        { "90;107", 8, 15 },
        { "0", kDefault, kDefault },
        { "31", 4, kDefault },
        { "38;5;200", kOther, kDefault },
        { "48;2;1;2;3", kDefault, kOther },
    };
    for (const ColourCase& c : cases) {
        // A fresh screen per case, so no colour carries into the next.
        VtScreen screen(2, 10);
        screen.Feed(std::string("\x1b[") + c.sgr + "mX");
        ScreenCell cell = screen.Cell(0, 0);
        EXPECT_EQ(cell.text, "X");
        EXPECT_EQ(cell.fg, c.fg) << "SGR " << c.sgr;
        EXPECT_EQ(cell.bg, c.bg) << "SGR " << c.sgr;
    }
}

TEST(VtScreenTest, AttributeByteJoinsBothColours)
{
    VtScreen screen(2, 10);
    screen.Feed("\x1b[1;93;44mA\x1b[0;7mB\x1b[0mC");
    // Background blue (1) in the high nibble and foreground bright yellow (14) in the low one:
    // 0x1E.
    EXPECT_EQ(screen.Cell(0, 0).Attr(), 0x1E);
    EXPECT_TRUE(screen.Cell(0, 0).bold);
    EXPECT_TRUE(screen.Cell(0, 1).reverse);
    // A cell with both colours default has no attribute byte: -1.
    EXPECT_EQ(screen.Cell(0, 2).Attr(), -1);
}

TEST(VtScreenTest, TextTrimsBlanksAndKeepsWideAndCombiningCharacters)
{
    VtScreen screen(4, 10);
    screen.Feed("ab  \r\n\r\n\xe6\x97\xa5\xe6\x9c\xac"
                "e\xcc\x81!");
    // Trailing blanks of "ab  " are trimmed and the empty second row stays an empty line.
    EXPECT_EQ(screen.Text(),
        "ab\n\n\xe6\x97\xa5\xe6\x9c\xac"
        "e\xcc\x81!");
    // Negative rows count from the bottom: -2 of four rows is row 2.
    EXPECT_EQ(screen.Row(2), screen.Row(-2));
    EXPECT_EQ(screen.Row(3), "");
    ScreenCell wide = screen.Cell(2, 0);
    EXPECT_EQ(wide.text, "\xe6\x97\xa5");
    EXPECT_EQ(wide.width, 2);
    // The second column of a wide character holds no text of its own.
    EXPECT_EQ(screen.Cell(2, 1).text, "");
    // Two wide characters take columns 0 to 3; 'e' with its combining accent is one cell at column
    // 4.
    EXPECT_EQ(screen.Cell(2, 4).text, "e\xcc\x81");
    EXPECT_EQ(screen.Cell(9, 9).text, " "); // outside the screen
}

TEST(VtScreenTest, FollowsCursorTitleAndAlternateScreen)
{
    VtScreen screen(5, 20);
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_FALSE(screen.AltScreen());
    screen.Feed("\x1b]2;hello\x07\x1b[?1049h\x1b[?25l\x1b[3;5H");
    EXPECT_EQ(screen.Title(), "hello");
    EXPECT_TRUE(screen.AltScreen());
    EXPECT_FALSE(screen.CursorVisible());
    // Positions are 0-based: "CSI 3;5H" puts the cursor at row 2, column 4.
    EXPECT_EQ(screen.Cursor(), (CursorPos { 2, 4 }));
    screen.Feed("\x1b[?1049l\x1b[?25h");
    EXPECT_FALSE(screen.AltScreen());
    EXPECT_TRUE(screen.CursorVisible());
}

TEST(VtScreenTest, AnswersQueries)
{
    VtScreen screen(5, 20);
    screen.Feed("\x1b[3;5H\x1b[6n");
    // The report is 1-based, and TakeReplies empties the queue, so the next call returns nothing.
    EXPECT_EQ(screen.TakeReplies(), "\x1b[3;5R");
    EXPECT_EQ(screen.TakeReplies(), "");
    screen.Feed("\x1b[c");
    // Only the prefix of the device attributes reply is checked.
    EXPECT_EQ(screen.TakeReplies().substr(0, 3), "\x1b[?");
}

TEST(VtScreenTest, ResizeChangesWhereLinesWrap)
{
    VtScreen screen(5, 20);
    screen.Resize(4, 8);
    EXPECT_EQ(screen.Rows(), 4);
    EXPECT_EQ(screen.Cols(), 8);
    // Ten characters on eight columns wrap after "01234567".
    screen.Feed("0123456789");
    EXPECT_EQ(screen.Text(), "01234567\n89");
}

} // namespace
} // namespace e2e
