// The user screen fed known bytes: colours, wide characters, the cursor, the
// alternate screen, and a repaint that shows the same picture.
#include "platform/UserScreen.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kWidth = 20;
constexpr int kHeight = 8;

Cell At(const UserScreen& screen, int x, int y)
{
    return screen.Picture(kWidth, kHeight)[static_cast<size_t>(y) * kWidth + x];
}

std::string Row(const UserScreen& screen, int y)
{
    std::vector<Cell> cells = screen.Picture(kWidth, kHeight);
    std::string text;
    for (int x = 0; x < kWidth; ++x) {
        char32_t ch = cells[static_cast<size_t>(y) * kWidth + x].ch;
        text += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(UserScreenTest, StartsBlank)
{
    UserScreen screen(kWidth, kHeight);
    for (const Cell& cell : screen.Picture(kWidth, kHeight))
        EXPECT_EQ(cell, Cell {});
}

TEST(UserScreenTest, ColoursBecomeAttributeBytes)
{
    struct Case {
        const char* sgr;
        uint8_t attr;
    };
    const Case cases[] = {
        { "", 0x07 },
        { "\x1b[31m", 0x04 }, // red is 1 on the terminal, 4 in the byte
        { "\x1b[34;42m", 0x21 },
        { "\x1b[33;1m", 0x0E }, // bold brightens the first eight
        { "\x1b[1m", 0x0F },
        { "\x1b[93;104m", 0x9E }, // bright background sets bit 7
        { "\x1b[7m", 0x70 },
        { "\x1b[36;41;7m", 0x34 },
        { "\x1b[38;5;9m", 0x0C },
        { "\x1b[38;5;9;1m", 0x0C },
        { "\x1b[38;5;196m", 0x0C }, // the nearest of the 16
        { "\x1b[38;5;21m", 0x01 },
        { "\x1b[38;5;75m", 0x09 },
        { "\x1b[38;5;232m", 0x00 },
        { "\x1b[38;5;244m", 0x08 },
        { "\x1b[38;5;28;1m", 0x02 }, // bold does not brighten a palette colour
        { "\x1b[38;2;250;250;250m", 0x0F },
        { "\x1b[48;2;0;0;160m", 0x17 },
        { "\x1b[31m\x1b[0m", 0x07 },
    };
    for (const Case& c : cases) {
        UserScreen screen(kWidth, kHeight);
        screen.Feed(std::string(c.sgr) + "X");
        Cell cell = At(screen, 0, 0);
        EXPECT_EQ(cell.ch, U'X') << std::string(c.sgr).substr(1);
        EXPECT_EQ(cell.attr, c.attr) << std::string(c.sgr).substr(1);
    }
}

TEST(UserScreenTest, WideCharactersTakeTwoCells)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("\x1b[32m\xe6\xbc\xa2\x1b[0mx");
    Cell left = At(screen, 0, 0);
    Cell right = At(screen, 1, 0);
    EXPECT_EQ(left.ch, U'漢');
    EXPECT_EQ(left.wide, 1);
    EXPECT_EQ(left.attr, 0x02);
    EXPECT_EQ(right.wide, 2);
    EXPECT_EQ(right.ch, U' ');
    EXPECT_EQ(right.attr, 0x02);
    EXPECT_EQ(At(screen, 2, 0).ch, U'x');
    EXPECT_EQ(At(screen, 2, 0).wide, 0);
    // Its right half written over: the left half is a blank, as terminals
    // show it.
    screen.Feed("\x1b[1;2Hy");
    EXPECT_EQ(At(screen, 0, 0), (Cell { U' ', 0x02 }));
    EXPECT_EQ(At(screen, 1, 0).ch, U'y');
}

TEST(UserScreenTest, AWideCharacterCutByANarrowerPictureIsBlank)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("ab\xe6\xbc\xa2");
    std::vector<Cell> cells = screen.Picture(3, 1);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].ch, U'b');
    EXPECT_EQ(cells[2], Cell {});
}

TEST(UserScreenTest, CombiningMarksAreComposedOrDropped)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("e\xcc\x81 q\xcc\x81");
    EXPECT_EQ(At(screen, 0, 0).ch, U'é');
    EXPECT_EQ(At(screen, 2, 0).ch, U'q');
    EXPECT_EQ(At(screen, 3, 0).ch, U' ');
    // A mark after a line feed at the right edge has no character to go
    // on: libvterm keeps it alone in a cell, which shows as a blank.
    constexpr int kNarrow = 20;
    UserScreen narrow(kNarrow, 2);
    narrow.Feed(std::string(kNarrow, 'a') + "\x0b\xcc\x81");
    std::vector<Cell> cells = narrow.Picture(kNarrow, 2);
    EXPECT_EQ(cells[2 * kNarrow - 1], Cell {});
    UserScreen copy(kNarrow, 2);
    copy.Feed(narrow.PaintBytes());
    EXPECT_EQ(copy.Picture(kNarrow, 2), cells);
}

TEST(UserScreenTest, KeepsTheCursorAndScrolls)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("one\r\ntwo\r\nab");
    int x = -1;
    int y = -1;
    screen.Cursor(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    screen.Feed("\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    EXPECT_EQ(Row(screen, 0), "ab");
    EXPECT_EQ(Row(screen, 6), "8");
    screen.Cursor(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 7);
}

TEST(UserScreenTest, PictureIsCutOrPaddedToTheSizeAsked)
{
    UserScreen screen(4, 2);
    screen.Feed("abcd\r\nefgh");
    std::vector<Cell> small = screen.Picture(2, 1);
    ASSERT_EQ(small.size(), 2u);
    EXPECT_EQ(small[1].ch, U'b');
    std::vector<Cell> large = screen.Picture(6, 3);
    ASSERT_EQ(large.size(), 18u);
    EXPECT_EQ(large[3].ch, U'd');
    EXPECT_EQ(large[4], Cell {});
    EXPECT_EQ(large[6].ch, U'e');
    EXPECT_EQ(large[12], Cell {});
}

TEST(UserScreenTest, TheMainScreenComesBackAfterAFullScreenProgram)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("$ less file\r\n");
    screen.Feed("\x1b[?1049h\x1b[H\x1b[2Jpage one");
    EXPECT_EQ(Row(screen, 0), "page one");
    screen.Feed("\x1b[?1049l");
    EXPECT_EQ(Row(screen, 0), "$ less file");
    // One that died on the alternate screen: the console leaves it.
    screen.Feed("\x1b[?1049h\x1b[31mtop");
    screen.EndProgram();
    EXPECT_EQ(Row(screen, 0), "$ less file");
    screen.Feed("x");
    EXPECT_EQ(At(screen, 0, 1).attr, 0x07);
    EXPECT_EQ(At(screen, 0, 1).ch, U'x');
    // EndProgram on the main screen leaves the cursor where it was.
    screen.EndProgram();
    int x = -1;
    int y = -1;
    screen.Cursor(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

TEST(UserScreenTest, ResizeKeepsWhatFits)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("hello world and the rest");
    screen.Resize(20, 9);
    EXPECT_EQ(screen.Width(), 20);
    EXPECT_EQ(screen.Height(), 9);
    std::vector<Cell> cells = screen.Picture(20, 9);
    EXPECT_EQ(cells[0].ch, U'h');
    EXPECT_EQ(cells[18].ch, U'e');
    // A terminal smaller than the screen libvterm may keep sees its
    // picture cut from a larger one.
    screen.Resize(5, 3);
    EXPECT_EQ(screen.Picture(5, 3)[4].ch, U'o');
}

// Rows with content that go away with a resize (the cursor above them)
// used to leave libvterm's screen broken: the next output crashed it.
TEST(UserScreenTest, OutputAfterAShrinkThatDropsRows)
{
    UserScreen screen(kWidth, 33);
    // ESC 8: back to the saved cursor position, with none saved the top left.
    screen.Feed("\n\n\n\n\n\n\n\n1\x1b\x38");
    screen.Resize(33, kHeight);
    screen.Feed("\x1b[K 8;9z");
    EXPECT_EQ(Row(screen, 0), " 8;9z");
    EXPECT_EQ(Row(screen, kHeight - 1), "");
}

// A shrink that would leave the cursor's row outside cuts the top instead,
// and the output goes on where it was, in its colours.
TEST(UserScreenTest, ShrinkKeepsTheCursorsRow)
{
    UserScreen screen(kWidth, 12);
    for (char line = 'a'; line <= 'k'; ++line)
        screen.Feed(std::string(1, line) + "\r\n");
    screen.Feed("\x1b[32m$ ");
    screen.Resize(kWidth, kHeight);
    screen.Feed("ls");
    EXPECT_EQ(Row(screen, 0), "e");
    EXPECT_EQ(Row(screen, kHeight - 1), "$ ls");
    EXPECT_EQ(At(screen, 0, kHeight - 1).attr, 0x02);
    int x = -1;
    int y = -1;
    screen.Cursor(&x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, kHeight - 1);
}

// Painted on another terminal (a second user screen) after something else
// was on it, the picture, its colours and the cursor come out the same.
TEST(UserScreenTest, PaintBytesReproduceThePicture)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("\x1b[1;31mred\x1b[0m \x1b[38;5;120mpal\x1b[48;2;1;2;3mrgb\x1b[0m\r\n");
    screen.Feed("\x1b[4mu\x1b[24m \x1b[7mrev\x1b[0m \xe6\xbc\xa2z\r\n\r\n");
    screen.Feed("\x1b[44m  \x1b[0m\x1b[5;20Hx\x1b[3;4H");
    UserScreen terminal(kWidth, kHeight);
    terminal.Feed("\x1b[42mjunk all over\r\nthe screen\x1b[5;5H");
    terminal.Feed(screen.PaintBytes());
    EXPECT_EQ(terminal.Picture(kWidth, kHeight), screen.Picture(kWidth, kHeight));
    EXPECT_EQ(terminal.PaintBytes(), screen.PaintBytes());
    int x = -1;
    int y = -1;
    terminal.Cursor(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
}

// libvterm keeps 16 parameters of a sequence and overruns its memory with
// more: whatever a program prints, the extra ones are left out, also when
// the sequence comes in pieces or has controls inside.
TEST(UserScreenTest, OverlongControlSequencesAreCut)
{
    std::string many = "\x1b[31";
    for (int i = 0; i < 40; ++i)
        many += ";1";
    UserScreen screen(kWidth, kHeight);
    screen.Feed(many + "mA");
    screen.Feed(many.substr(0, 20));
    screen.Feed(many.substr(20) + "\n;2;3;4mB\x1b[0m");
    screen.Feed("\x1b[1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20mC");
    EXPECT_EQ(Row(screen, 0), "A");
    EXPECT_EQ(At(screen, 0, 0).attr, 0x0C);
    EXPECT_EQ(Row(screen, 1), " BC");
}

// libvterm counts these marks as wide and adds them to the character's
// width until it no longer fits the row.
TEST(UserScreenTest, CombiningMarksCountedWideAreLeftOut)
{
    std::string marks;
    for (int i = 0; i < 50; ++i)
        marks += i % 2 == 0 ? "\xe3\x80\xaa" : "\xe3\x82\x99";
    UserScreen screen(kWidth, kHeight);
    screen.Feed("a" + marks + "b\r\n");
    // Split anywhere, also inside a mark.
    std::string line = "c" + marks
        + "\xe3\x80\x80"
          "d";
    for (size_t i = 0; i < line.size(); i += 2)
        screen.Feed(line.substr(i, 2));
    EXPECT_EQ(Row(screen, 0), "ab");
    EXPECT_EQ(At(screen, 0, 1).ch, U'c');
    EXPECT_EQ(At(screen, 1, 1).ch, U'\u3000');
    EXPECT_EQ(At(screen, 3, 1).ch, U'd');
}

// libvterm repeats the last character's width over and over: after no
// character, or one of no width, it never ends.
TEST(UserScreenTest, RepeatsAfterNothingDoNotHang)
{
    UserScreen screen(kWidth, kHeight);
    screen.Feed("\x1b[b\xe2\x80\x8b\x1b[3b\x1b[2;1H\xcc\x81\x1b[b");
    screen.Feed("\x1b[3;1Hx\x1b[3b");
    EXPECT_EQ(Row(screen, 0), "");
    EXPECT_EQ(Row(screen, 2), "xxxx");
}

TEST(UserScreenGuardTest, LeavesOutWhatLibvtermMishandles)
{
    struct Case {
        std::string in;
        std::string out;
    };
    std::string fifteen = "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16";
    const Case cases[] = {
        { "plain text; with; separators;;;;;;;;;;;;;;;;;;",
            "plain text; with; separators;;;;;;;;;;;;;;;;;;" },
        { "\x1b[" + fifteen + "m", "\x1b[" + fifteen + "m" },
        { "\x1b[" + fifteen + ";17;18mx", "\x1b[" + fifteen + "mx" },
        { "\x1b[?" + fifteen + ";17h;;", "\x1b[?" + fifteen + "h;;" },
        { "\x1b[" + fifteen + "\r;17\x1b[1;2m", "\x1b[" + fifteen + "\r\x1b[1;2m" },
        { "\x1b[" + fifteen + ";\x18;;", "\x1b[" + fifteen + "\x18;;" },
        { "x\x1b[5b", "x\x1b[5b" },
        { "\x1b(Bx\x1b[3b", "\x1b(Bx\x1b[3b" },
        { "\x1b[5b", "\x1b[5z" },
        { "x\r\x1b[2b", "x\r\x1b[2z" },
        { "\x1b(B\x1b[3b", "\x1b(B\x1b[3z" },
        { "x\x1b[1mx\x1b[1 b", "x\x1b[1mx\x1b[1 b" },
        { "\x1b]0;title\x1b\\\x1b[3b", "\x1b]0;title\x1b\\\x1b[3z" },
        { "\x1b]0;x\x1b[3b", "\x1b]0;x\x1b[3z" },
        { "\x1b]0;x\ay\x1b[3b", "\x1b]0;x\ay\x1b[3b" },
        { "\xe6\xbc\xa2\x1b[3b", "\xe6\xbc\xa2\x1b[3z" },
        // libvterm waits through other bytes after ESC.
        { "\x1b\xff\r[" + fifteen + ";17m", "\x1b\xff\r[" + fifteen + "m" },
        { "\x1b([" + fifteen + ";17m", "\x1b([" + fifteen + "m" },
        { "\x1b.[b", "\x1b.[z" },
        // Its decoder would make U+302A of this; it gets valid UTF-8 only.
        { "\xe3\x80\xff\xaa", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "\xe3\x80\xaax\xe3\x80\x80", "x\xe3\x80\x80" },
        // Only OSC and DCS are strings to libvterm: this is text.
        { "\x1b_\xe3\x80\xaa", "\x1b_" },
    };
    for (const Case& c : cases) {
        UserScreenGuard guard;
        std::string buffer;
        EXPECT_EQ(guard.Filter(c.in, buffer), c.out) << c.in;
    }
}

TEST(UserScreenGuardTest, ACharacterCutOffWaitsForItsRest)
{
    UserScreenGuard guard;
    std::string buffer;
    EXPECT_EQ(guard.Filter("a\xe6\xbc", buffer), "a");
    EXPECT_EQ(guard.Filter("\xa2", buffer), "\xe6\xbc\xa2");
    EXPECT_EQ(guard.Filter("\xe3\x80", buffer), "");
    EXPECT_EQ(guard.Filter("\xaa!", buffer), "!");
}

} // namespace
