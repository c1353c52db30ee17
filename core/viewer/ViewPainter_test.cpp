// Drawing the view: line ends, NoWrap markers, folding, hex rows, UTF-8
// and UTF-16 text, and the status line.
#include "viewer/ViewerTestKit.h"

#include <unistd.h>

namespace {

using viewertest::Paint;
using viewertest::TextRows;

// Each test paints a fresh window whose row 0 is the status line. The text rows come from TextRows
// with trailing blanks dropped, which is why short lines compare as short strings.
class ViewPainterTest : public viewertest::FileTest {
protected:
    // The text rows of `bytes` shown in a window of width × (rows + 1).
    std::vector<std::string> Rows(
        const std::string& bytes, ViewState state = {}, int width = 20, int rows = 4)
    {
        FileWindow file(Open(bytes));
        return TextRows(Paint(file, state, width, rows + 1));
    }
    viewertest::Picture Picture(const std::string& bytes, ViewState state, int width, int height)
    {
        FileWindow file(Open(bytes));
        return Paint(file, state, width, height);
    }
};

using Lines = std::vector<std::string>;

// "a\r\r\nb" yields an empty line because the lone CR ends one line and the CRLF another. In
// "a\n\rb\r", a trailing CR ends "b" with nothing after it. Tabs advance to the next multiple of
// 8, so "tab" is followed by five blanks.
TEST_F(ViewPainterTest, LinesEndAtLfCrLfAndALoneCr)
{
    struct Case {
        std::string bytes;
        Lines rows;
    } cases[] = {
        { "one\r\ntwo\nthree\rfour", { "one", "two", "three", "four" } },
        { "a\r\r\nb\n\nc", { "a", "", "b", "" } },
        { "a\n\rb\r", { "a", "", "b", "" } },
        { "", { "", "", "", "" } },
        { "tab\tx\n\ty", { "tab     x", "        y", "", "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.bytes), c.rows) << testing::PrintToString(c.bytes);
}

// A line longer than the window ends in ►; scrolled right, the rows with
// text off to the left begin with ◄ (over the first shown character).
TEST_F(ViewPainterTest, NoWrapMarksTextBeyondEitherEdge)
{
    // At width 10 the 16-character line shows 9 characters and ► in column 9. The 10-character
    // line fits exactly and gets no marker.
    std::string bytes = "0123456789ABCDEF\nxy\n0123456789";
    ViewState state;
    viewertest::Picture picture = Picture(bytes, state, 10, 4);
    EXPECT_EQ(TextRows(picture), (Lines { "012345678►", "xy", "0123456789" }));
    EXPECT_EQ(picture.colours[1], ".........M");
    EXPECT_EQ(picture.colours[3], "..........") << "a line that just fits has no marker";
    // At offset 8, '8' lands on column 0 and is covered by ◄. "xy" lies wholly left of the offset,
    // so its row is empty and has no marker.
    state.columnOffset = 8;
    picture = Picture(bytes, state, 10, 4);
    EXPECT_EQ(TextRows(picture), (Lines { "◄9ABCDEF", "", "◄9" }));
    EXPECT_EQ(picture.colours[1][0], 'M');
}

TEST_F(ViewPainterTest, WrapFoldsWhereTheNextCharacterWouldNotFit)
{
    ViewState state;
    state.mode = ViewState::Wrap;
    // "0123456789" fills the first row. On the next, the tab after "ABCDE" runs from column 5 to
    // 8.
    EXPECT_EQ(Rows("0123456789ABCDE\tX\nY", state, 10, 4),
        (Lines { "0123456789", "ABCDE   X", "Y", "" }));
    // The wide character at column 9 would need columns 9 and 10, so it starts the second row.
    EXPECT_EQ(Rows("123456789\xE6\x97\xA5z", state, 10, 3), (Lines { "123456789", "日z", "" }))
        << "a wide character that would be cut goes to the next row";
}

// Wide characters take two cells and combining marks none, so the columns
// after them stay in line; what cannot be shown shows as marks of its own.
TEST_F(ViewPainterTest, Utf8TextStaysAligned)
{
    // The wide characters take four cells, putting '|' at column 4. The accented letters fold into
    // single cells and the zero-width character takes none, putting '|' at column 2. Each
    // undecodable byte becomes one replacement mark, putting '|' at column 3.
    std::string bytes = "\xE6\x97\xA5\xE6\x9C\xAC|\n"
                        "e\xCC\x81\xE2\x80\x8B"
                        "a\xCC\x8A|\n"
                        "a\xFF\xC3|\n";
    viewertest::Picture picture = Picture(bytes, ViewState {}, 20, 4);
    EXPECT_EQ(TextRows(picture), (Lines { "日本|", "éå|", "a��|" }));
    EXPECT_EQ(picture.cells[1][4].ch, U'|');
    EXPECT_EQ(picture.cells[2][2].ch, U'|');
    EXPECT_EQ(picture.cells[3][3].ch, U'|');
}

// Not one byte of a file reaches the terminal as a control: controls show
// as the code page 437 pictures, C1 controls as the replacement mark.
TEST_F(ViewPainterTest, ControlBytesNeverReachTheScreen)
{
    // The expected row shows escape, bell and delete as pictures and the two-byte C1 control as a
    // single replacement mark, so no terminal sequence can form.
    std::string bytes = "\x1B[31m\x07\x7F\xC2\x9B"
                        "2J\x01";
    EXPECT_EQ(Rows(bytes, ViewState {}, 20, 1), (Lines { "←[31m•⌂�2J☺" }));
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    // Every byte value, twice over, in each code page (0 being UTF-16LE) and each mode, so every
    // path of the painter is checked.
    for (int codePage : { 65001, 437, 1251, 28591, 0 }) {
        for (int mode : { ViewState::NoWrap, ViewState::Wrap, ViewState::Hex }) {
            ViewState state;
            state.codePage = codePage;
            state.mode = mode;
            for (const auto& row : Picture(all + all, state, 80, 30).cells) {
                for (const Cell& cell : row) {
                    bool control = cell.ch < 0x20 || (cell.ch >= 0x7F && cell.ch < 0xA0);
                    EXPECT_FALSE(control) << codePage << " " << mode << " " << uint32_t(cell.ch);
                }
            }
        }
    }
}

TEST_F(ViewPainterTest, SingleBytePagesAndUtf16)
{
    ViewState state;
    state.codePage = 1251;
    EXPECT_EQ(Rows("\xcf\xf0\xe8\xe2\xe5\xf2", state, 20, 1), (Lines { "Привет" }));
    state.codePage = 866;
    EXPECT_EQ(Rows("\x8f\xe0\xa8\xa2\xa5\xe2", state, 20, 1), (Lines { "Привет" }));
    state.codePage = TextCodec::kUnicode;
    // The length is given because the bytes hold zeros, which would otherwise end the string.
    std::string utf16("\xFF\xFEh\0i\0\r\0\n\0\x3D\xD8\x00\xDE\x00\xD8!\0", 18);
    EXPECT_EQ(Rows(utf16, state, 20, 2), (Lines { "hi", "😀�!" }))
        << "a byte-order mark shows nothing, a pair is one character, a lone half is marked";
}

// Columns 0-62 hold the offset and the bytes, the characters follow from
// column 64; a short last row leaves out what it lacks.
TEST_F(ViewPainterTest, HexRowsOfSixteenBytes)
{
    ViewState state;
    state.mode = ViewState::Hex;
    // The second row has 4 bytes and one bar, which ends at column 23; 41 blanks then bring the
    // glyphs to column 64.
    viewertest::Picture picture = Picture("ABCDEFGHIJKLMNOPQRST", state, 80, 4);
    EXPECT_EQ(TextRows(picture),
        (Lines { "00000000  41 42 43 44 | 45 46 47 48 | 49 4A 4B 4C | 4D 4E 4F 50 ABCDEFGHIJKLMNOP",
            "00000010  51 52 53 54 |" + std::string(41, ' ') + "QRST", "" }));
    state.codePage = TextCodec::kUnicode;
    // Nine bytes give four units and a lone 'z' shown as "7A". The glyph column shows each byte,
    // with the zero bytes and the newline as "·".
    picture = Picture(std::string("A\0B\0\x3A\x26\n\0z", 9), state, 80, 2);
    EXPECT_EQ(TextRows(picture)[0],
        "00000000  0041  0042  | 263A  000A  |   7A" + std::string(22, ' ') + "A·B·:&··z");
    state.codePage = 437;
    // Glyphs start at column 64, so a 70-column window still holds all three.
    EXPECT_EQ(TextRows(Picture("\x01\xB0z", state, 70, 2))[0],
        "00000000  01 B0 7A" + std::string(46, ' ') + "☺░z")
        << "a narrower window cuts the row";
}

TEST_F(ViewPainterTest, HexOffsetsPastFourGigabytesTakeAllTheirDigits)
{
    ViewState state;
    state.mode = ViewState::Hex;
    // The truncate call makes a sparse file 16 bytes past 4 GiB. Its offsets take 9 digits, moving
    // every column right by one, so the row needs 81 of the 90 columns.
    state.top = 0x100000000;
    Write("sparse", "");
    ASSERT_EQ(truncate(Path("sparse").c_str(), 0x100000010), 0);
    FileWindow file(FsOpen(Path("sparse").c_str(), kFsOpenExisting | kFsRead, 0));
    std::string dots;
    for (int i = 0; i < 16; ++i)
        dots += "·";
    EXPECT_EQ(TextRows(Paint(file, state, 90, 2))[0],
        "100000000  00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 " + dots);
    FsClose(file.Handle());
}

TEST_F(ViewPainterTest, FoundTextTakesItsColour)
{
    ViewState state;
    state.matchStart = 2;
    state.matchEnd = 4;
    // Both ends of the match are included, so offsets 2 to 4 give three coloured cells.
    EXPECT_EQ(Picture("abcdefg", state, 10, 2).colours[1], "..FFF.....");
    state.mode = ViewState::Hex;
    // In hex the glyphs start at column 64, so offsets 2–4 are cells 6–8 of the substring taken
    // from 60.
    EXPECT_EQ(Picture("abcdefg", state, 80, 2).colours[1].substr(60), "......FFF...........");
}

TEST_F(ViewPainterTest, StatusLine)
{
    // In the second case the state is top 500, column offset 16, Hex, code page 0. That gives
    // "UniCode" and 500 × 100 / 1000 + 1 = 51%. At width 60 only "/name/x.txt" fits after "View:
    // ..". Width 49 leaves the row blank.
    struct Case {
        std::string path;
        int width;
        ViewState state;
        std::string bytes;
        std::string row;
    } cases[] = {
        { "/f", 80, {}, "x",
            "View: /f" + std::string(32, ' ') + "Mode: NoWrap Col:    0 CP65001   1%" },
        { "/very/long/path/name/x.txt", 60, { 500, 16, ViewState::Hex, 0 }, std::string(1000, 'x'),
            "View: ../name/x.txt Mode: Hex    Col:   16 UniCode  51%" },
        { "/f", 80, { 0, 0, ViewState::Wrap, 866 }, "",
            "View: /f" + std::string(32, ' ') + "Mode: Wrap   Col:    0 CP  866   0%" },
        { "/f", 49, {}, "x", "" },
    };
    for (const Case& c : cases) {
        FileWindow file(Open(c.bytes));
        EXPECT_EQ(Paint(file, c.state, c.width, 2, c.path).rows[0], c.row) << c.path;
    }
}

} // namespace
