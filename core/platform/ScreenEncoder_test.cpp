#include "platform/ScreenEncoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<Cell> Cells(std::u32string_view text, uint8_t attr = 0x07)
{
    std::vector<Cell> cells;
    for (char32_t ch : text)
        cells.push_back(Cell { ch, attr });
    return cells;
}

// What Take() sends for drawn cells while the cursor is visible.
std::string Frame(const std::string& body)
{
    return "\x1b[?2026h\x1b[?25l" + body + "\x1b[?25h\x1b[?2026l";
}

// An encoder whose terminal cursor is known to be at (0, 0).
class ScreenEncoderTest : public ::testing::Test {
protected:
    ScreenEncoderTest() { EXPECT_EQ(m_encoder.Take(), "\x1b[H"); }

    void Write(int x, int y, const std::vector<Cell>& cells)
    {
        m_encoder.Write(x, y, cells.data(), static_cast<int>(cells.size()));
    }

    ScreenEncoder m_encoder { TerminalCaps {}, 10, 3 };
};

TEST_F(ScreenEncoderTest, FirstWriteMovesAndSetsColours)
{
    Write(2, 1, Cells(U"ab"));
    EXPECT_EQ(m_encoder.Take(), Frame("\x1b[2;3H\x1b[0;37;40mab\x1b[H"));
    EXPECT_EQ(m_encoder.Take(), "");
}

TEST_F(ScreenEncoderTest, ColoursInAnsiOrderAndOnlyWhatChanged)
{
    std::vector<Cell> cells = { { U'a', 0x1E }, { U'b', 0x1F }, { U'c', 0x17 }, { U'd', 0x71 },
        { U'e', 0xCF }, { U'f', 0xC7 } };
    Write(0, 0, cells);
    EXPECT_EQ(m_encoder.Take(),
        Frame("\x1b[0;93;44ma" // yellow on blue
              "\x1b[97mb" // only the foreground changes
              "\x1b[0;37;44mc" // bright to normal needs a reset
              "\x1b[34;47md"
              "\x1b[97;101me" // bright red background
              "\x1b[0;37;101mf"
              "\r"));
}

TEST_F(ScreenEncoderTest, CheapestCursorMoves)
{
    Write(0, 0, Cells(U"a"));
    Write(5, 0, Cells(U"b"));
    Write(0, 1, Cells(U"c"));
    Write(3, 1, Cells(U"d"));
    Write(0, 1, Cells(U"e"));
    Write(2, 1, Cells(U"f"));
    Write(1, 1, Cells(U"g"));
    Write(4, 2, Cells(U"h"));
    m_encoder.SetCursor(5, 2);
    EXPECT_EQ(m_encoder.Take(),
        Frame("\x1b[0;37;40ma\x1b[4Cb\r\nc\x1b[2Cd\re\x1b[1Cf\x1b[2Dg\x1b[3;5Hh"));
}

TEST_F(ScreenEncoderTest, WideCharactersTakeTwoColumns)
{
    std::vector<Cell> cells = { { U'中', 0x07, 1 }, { 0, 0x07, 2 }, { U'x', 0x07 } };
    Write(0, 0, cells);
    m_encoder.SetCursor(3, 0);
    EXPECT_EQ(m_encoder.Take(), Frame("\x1b[0;37;40m中x"));
    // A first half in the last column and a second half alone are blanks.
    Write(9, 0, { { U'中', 0x07, 1 } });
    Write(4, 1, { { 0, 0x07, 2 }, { U'y', 0x07 } });
    m_encoder.SetCursor(6, 1);
    EXPECT_EQ(m_encoder.Take(), Frame("\x1b[6C \x1b[2;5H y"));
}

// A control shows as its code page 437 picture (a C1 control as the
// replacement mark), so a cell can never carry a command.
TEST_F(ScreenEncoderTest, NeverSendsControlCharacters)
{
    Write(0, 0,
        { { 0x1B }, { 0 }, { 0x9B }, { 0x7F }, { 0x301 }, { U'z' }, { 0xD800 }, { 0x110000 } });
    m_encoder.SetCursor(8, 0);
    EXPECT_EQ(m_encoder.Take(), Frame("\x1b[0;37;40m\u2190 \uFFFD\u2302 z\uFFFD\uFFFD"));
}

TEST_F(ScreenEncoderTest, LongWritesGoOnInTheNextRowAndStopAtTheEnd)
{
    ScreenEncoder small(TerminalCaps {}, 4, 2);
    std::vector<Cell> cells = Cells(U"abcdefghij");
    small.Write(2, 0, cells.data(), 10);
    EXPECT_EQ(small.Take(), Frame("\x1b[1;3H\x1b[0;37;40mab\r\ncdef\x1b[H"));
    small.Write(-1, 0, cells.data(), 3);
    small.Write(0, 2, cells.data(), 3);
    small.Write(4, 0, cells.data(), 3);
    small.Write(0, 0, cells.data(), 0);
    EXPECT_EQ(small.Take(), "");
}

TEST_F(ScreenEncoderTest, CursorShapeAndVisibility)
{
    m_encoder.SetCursorSize(0);
    m_encoder.SetCursorSize(0);
    EXPECT_EQ(m_encoder.Take(), "\x1b[?25l");
    Write(0, 0, Cells(U"a"));
    m_encoder.SetCursor(1, 0);
    EXPECT_EQ(m_encoder.Take(), "\x1b[?2026h\x1b[0;37;40ma\x1b[?2026l");
    m_encoder.SetCursorSize(25);
    m_encoder.SetCursorSize(30);
    EXPECT_EQ(m_encoder.Take(), "\x1b[?25h\x1b[3 q");
    m_encoder.SetCursorSize(100);
    m_encoder.SetCursor(4, 2);
    EXPECT_EQ(m_encoder.Take(), "\x1b[1 q\x1b[3;5H");
}

TEST_F(ScreenEncoderTest, TitleCannotCarryControlSequences)
{
    m_encoder.SetTitle("a\x1b]0;x\x07"
                       "b\xff");
    EXPECT_EQ(m_encoder.Take(), "\x1b]2;a\u2190]0;x\u2022b\uFFFD\x07");
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xc3\xa9";
    m_encoder.SetTitle(accents);
    EXPECT_EQ(m_encoder.Take(), "\x1b]2;" + accents.substr(0, ScreenEncoder::kMaxTitle) + "\x07");
}

TEST_F(ScreenEncoderTest, ClipboardAsBase64)
{
    struct {
        std::string text;
        std::string sent;
    } cases[] = { { "", "" }, { "a", "YQ==" }, { "ab", "YWI=" }, { "abc", "YWJj" },
        { "hello\n\xff", "aGVsbG8K/w==" } };
    for (const auto& c : cases) {
        EXPECT_TRUE(m_encoder.SetClipboard(c.text));
        EXPECT_EQ(m_encoder.Take(), "\x1b]52;c;" + c.sent + "\x07") << c.text;
    }
    EXPECT_FALSE(m_encoder.SetClipboard(std::string(ScreenEncoder::kMaxClipboard + 1, 'x')));
    EXPECT_EQ(m_encoder.Take(), "");
}

TEST(TerminalCapsTest, TerminfoAndFallbacks)
{
    TerminalCaps xterm = TerminalCaps::ForTerm("xterm-256color");
    EXPECT_EQ(xterm.family, TermFamily::Xterm);
    EXPECT_NE(xterm.altScreenOn.find("\x1b[?1049h"), std::string::npos);
    EXPECT_EQ(xterm.cursorUnderline, "\x1b[3 q");
    EXPECT_TRUE(xterm.titles);

    TerminalCaps linux = TerminalCaps::ForTerm("linux");
    EXPECT_EQ(linux.family, TermFamily::Linux);
    EXPECT_EQ(linux.altScreenOn, "");
    EXPECT_FALSE(linux.titles || linux.clipboard || linux.keyboardModes);

    EXPECT_EQ(TerminalCaps::ForTerm("rxvt-unicode").family, TermFamily::Rxvt);
    TerminalCaps unknown = TerminalCaps::ForTerm("no-such-terminal");
    EXPECT_EQ(unknown.altScreenOn, TerminalCaps {}.altScreenOn);
    EXPECT_EQ(TerminalCaps::ForTerm(nullptr).keypadOn, TerminalCaps {}.keypadOn);
}

TEST(ScreenEncoderLinux, PrivateCursorSizesAndNoTitle)
{
    ScreenEncoder encoder(TerminalCaps::ForTerm("linux"), 80, 25);
    encoder.SetTitle("x");
    encoder.SetCursorSize(10);
    EXPECT_FALSE(encoder.SetClipboard("x"));
    std::vector<Cell> cells = Cells(U"a");
    encoder.Write(0, 0, cells.data(), 1);
    encoder.SetCursor(1, 0);
    EXPECT_EQ(encoder.Take(), "\x1b[?2c\x1b[?25l\x1b[H\x1b[0;37;40ma\x1b[?25h");
}

} // namespace
