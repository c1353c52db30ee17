// Moving by lines and rows: down and up agree on every row start, in every
// kind of text, also across the breaks of lines without end; a move that
// cannot be made whole does not move.
#include "viewer/ViewMoves.h"
#include "viewer/ViewerTestKit.h"

namespace {

class ViewMovesTest : public viewertest::FileTest { };

// Every row start from the start of the file on, found by moving down.
std::vector<int64_t> RowStarts(const TextModel& model, int wrapWidth)
{
    std::vector<int64_t> starts { 0 };
    for (;;) {
        int64_t next = ViewMoves::Down(model, starts.back(), 1, wrapWidth);
        if (next == starts.back())
            return starts;
        starts.push_back(next);
    }
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST_F(ViewMovesTest, UpRetracesEveryStepDown)
{
    constexpr int64_t kLong = TextModel::kLongLine;
    struct Case {
        const char* what;
        std::string bytes;
        int codePage;
        size_t minRows; // at least this many rows, so the case tests something
    } cases[] = {
        { "line ends of every kind", "a\nbb\r\ncc\rd\n\n\r\r\n\nlast", 65001, 9 },
        { "a line without end", std::string(5 * kLong + 100, 'x'), 65001, 6 },
        { "a long line after a short one", "ab\n" + std::string(3 * kLong, 'y') + "\nz", 65001, 4 },
        { "characters across the breaks",
            "\n" + Repeat("\xE6\x97\xA5", static_cast<size_t>(kLong)) + "\n", 65001, 4 },
        { "a long line in a single-byte page", std::string(3 * kLong + 7, '\xCF'), 1251, 4 },
        { "UTF-16",
            Repeat(std::string("a\0\n\0b\0\r\0\n\0", 10), 40)
                + Repeat(std::string("c\0", 2), kLong),
            0, 80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileWindow file(Open(c.bytes));
        file.Refresh();
        TextCodec codec(c.codePage);
        TextModel model(file, codec, 0);
        for (int width : { 0, 7, 80 }) {
            std::vector<int64_t> starts = RowStarts(model, width);
            if (width == 0) {
                EXPECT_GE(starts.size(), c.minRows);
            }
            for (size_t i = 1; i < starts.size(); ++i) {
                // Long lines folded at 7 columns make many rows: a sample.
                if (i > 40 && i + 40 < starts.size() && i % 101 != 0)
                    continue;
                ASSERT_EQ(ViewMoves::Up(model, starts[i], 1, width), starts[i - 1])
                    << "width " << width << ", row " << i;
            }
            if (starts.size() > 3) {
                EXPECT_EQ(ViewMoves::Up(model, starts.back(), 3, width), starts[starts.size() - 4]);
            }
            EXPECT_EQ(ViewMoves::Up(model, file.Size(), 1, width), starts.back());
        }
    }
}

// A line broken for its length starts rows at the multiples of the break
// length, and within reach of its end the rows are found backwards too.
TEST_F(ViewMovesTest, LongLinesBreakAtMultiples)
{
    constexpr int64_t kLong = TextModel::kLongLine;
    FileWindow file(Open("abc\n" + std::string(4 * kLong, 'x')));
    file.Refresh();
    TextCodec codec(65001);
    TextModel model(file, codec, 0);
    EXPECT_EQ(
        RowStarts(model, 0), (std::vector<int64_t> { 0, 4, 2 * kLong, 3 * kLong, 4 * kLong }));
    EXPECT_EQ(ViewMoves::Up(model, file.Size(), 2, 0), 3 * kLong);
}

TEST_F(ViewMovesTest, MovesThatCannotBeMadeWholeStay)
{
    FileWindow file(Open("1\n2\n3\n4\n"));
    file.Refresh();
    TextCodec codec(65001);
    TextModel model(file, codec, 0);
    EXPECT_EQ(ViewMoves::Down(model, 0, 3, 0), 6);
    EXPECT_EQ(ViewMoves::Down(model, 0, 4, 0), 0) << "the new top would be the end of the file";
    EXPECT_EQ(ViewMoves::Down(model, 2, 5, 0), 2) << "fewer lines follow than asked for";
    EXPECT_EQ(ViewMoves::Down(model, 0, 0, 0), 0);
    EXPECT_EQ(ViewMoves::Up(model, 8, 2, 0), 4) << "from the end: the last lines";
    EXPECT_EQ(ViewMoves::Up(model, 5, 1, 0), 4) << "from inside a line: its start";
    EXPECT_EQ(ViewMoves::Up(model, 4, 9, 0), 0);
    EXPECT_EQ(ViewMoves::HexDown(0, 1, 16), 16) << "the top may reach the end";
    EXPECT_EQ(ViewMoves::HexDown(16, 1, 20), 16);
    EXPECT_EQ(ViewMoves::HexUp(20, 2), 0);
}

// Moving through a file of 10 GiB without a line end reads only near the
// top, so it takes no time.
TEST_F(ViewMovesTest, HugeFileWithoutLineEnds)
{
    Write("sparse", "");
    constexpr int64_t kSize = int64_t { 10 } << 30;
    ASSERT_EQ(truncate(Path("sparse").c_str(), kSize), 0);
    int handle = FsOpen(Path("sparse").c_str(), kFsOpenExisting | kFsRead, 0);
    ASSERT_GE(handle, 0);
    FileWindow file(handle);
    file.Refresh();
    TextCodec codec(65001);
    TextModel model(file, codec, 0);
    int64_t top = ViewMoves::Up(model, kSize, 23, 0);
    EXPECT_EQ(top, kSize - 23 * TextModel::kLongLine);
    EXPECT_EQ(ViewMoves::Down(model, top, 22, 0), kSize - TextModel::kLongLine);
    FsClose(handle);
}

} // namespace
