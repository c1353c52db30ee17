// The window over the file: reads anywhere in it, learns the size only when
// told to, and measures files that report none.
#include "viewer/ViewerTestKit.h"

#include <unistd.h>

namespace {

class FileWindowTest : public viewertest::FileTest { };

TEST_F(FileWindowTest, ReadsAnyByteOfTheFile)
{
    // The file is three spans and five bytes, so reads must cross span edges. The formula changes
    // each byte from its neighbour, so a read from the wrong offset shows up as a mismatch.
    std::string bytes(3 * FileWindow::kSpan + 5, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    FileWindow file(Open(bytes));
    EXPECT_EQ(file.Refresh(), static_cast<int64_t>(bytes.size()));
    // The positions are chosen to test edges: the first byte, inside the third span, the last byte
    // of the first span and the first of the second, the last byte of the file, and finally a jump
    // back to the start.
    for (int64_t pos : { int64_t { 0 }, FileWindow::kSpan * 2 + 3, FileWindow::kSpan - 1,
             FileWindow::kSpan, static_cast<int64_t>(bytes.size()) - 1, int64_t { 5 } })
        EXPECT_EQ(file.At(pos), static_cast<uint8_t>(bytes[pos])) << pos;
    // A position before 0 reads as -1, and so does one at the size.
    EXPECT_EQ(file.At(-1), -1);
    EXPECT_EQ(file.At(static_cast<int64_t>(bytes.size())), -1);
    int64_t count = 0;
    // A span asked for two bytes before a span edge reports those two bytes plus kSlack more.
    const uint8_t* span = file.Span(FileWindow::kSpan - 2, &count);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(count, 2 + FileWindow::kSlack) << "a few bytes past the span come with it";
}

// Bytes appended show at the next Refresh, not before.
TEST_F(FileWindowTest, AGrowingFileShowsItsNewEndAfterARefresh)
{
    int handle = Open("abc");
    FileWindow file(handle);
    file.Refresh();
    int writer = FsOpen(Path("file").c_str(), kFsOpenExisting | kFsWrite, 0);
    ASSERT_GE(writer, 0);
    FsSeek(writer, 0, kFsFromEnd);
    FsWrite(writer, "de", 2);
    FsClose(writer);
    // The window still holds the size from the first Refresh (3), so position 3 reads -1 even
    // though the file now has 5 bytes.
    EXPECT_EQ(file.At(3), -1);
    EXPECT_EQ(file.Refresh(), 5);
    EXPECT_EQ(file.At(3), 'd');
}

TEST_F(FileWindowTest, FilesWithoutASizeAreMeasured)
{
    // This file reports no size but has contents, so Refresh has to count them by reading. On
    // Linux its first line starts with "Name:".
    int handle = FsOpen("/proc/self/status", kFsOpenExisting | kFsRead, 0);
    ASSERT_GE(handle, 0);
    FileWindow file(handle);
    EXPECT_GT(file.Refresh(), 20);
    EXPECT_EQ(file.At(0), 'N');
    FsClose(handle);
    // A truly empty file also measures 0, and position 0 then reads -1.
    FileWindow empty(Open(""));
    EXPECT_EQ(empty.Refresh(), 0);
    EXPECT_EQ(empty.At(0), -1);
}

} // namespace
