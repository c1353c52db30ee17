// The screen buffers: changed runs always carry whole wide characters.
#include "ui/Screen.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

using uitest::RecordingConsole;

// The two halves of a wide character as Screen marks them: wide 1 for the first cell and 2 for the
// second.
constexpr Cell kLeft { U'漢', 0x07, 1, 0 };
constexpr Cell kRight { U' ', 0x07, 2, 0 };

class ScreenTest : public ::testing::Test {
protected:
    // One row of six cells with a wide character in columns 2 and 3, as the
    // terminal shows it.
    void SetUp() override
    {
        screen.Resize(6, 1);
        screen.BeginFrame();
        screen.BackRow(0)[2] = kLeft;
        screen.BackRow(0)[3] = kRight;
        // Flushed so that the front buffer holds the wide character; the cleared log and the new
        // frame let each test see only its own writes.
        screen.Flush(console);
        console.ClearLog();
        screen.BeginFrame();
    }

    RecordingConsole console { 6, 1 };
    Screen screen;
};

TEST_F(ScreenTest, ARunStartingOnASecondHalfTakesTheFirstHalfToo)
{
    screen.BackRow(0)[3].attr = 0x08;
    screen.Flush(console);
    ASSERT_EQ(console.writes.size(), 1u);
    EXPECT_EQ(console.writes[0].x, 2);
    // Only column 3 changed, yet the write starts at column 2 and covers both halves.
    EXPECT_EQ(console.writes[0].count, 2);
}

TEST_F(ScreenTest, ARunEndingOnAFirstHalfTakesTheSecondHalfToo)
{
    screen.BackRow(0)[1].ch = U'x';
    screen.BackRow(0)[2].attr = 0x70;
    screen.Flush(console);
    ASSERT_EQ(console.writes.size(), 1u);
    EXPECT_EQ(console.writes[0].x, 1);
    // Columns 1 and 2 changed; the run would end on a first half, so it takes column 3 too and
    // counts 3.
    EXPECT_EQ(console.writes[0].count, 3);
}

TEST_F(ScreenTest, HalvesWithoutTheirPartnerAreBlanked)
{
    Cell* row = screen.BackRow(0);
    row[0] = kRight;
    row[5] = kLeft;
    row[3] = Cell {};
    // Column 0 has no first half before it, column 5 has no second half after it, and column 2
    // lost its partner at 3; all three become blanks.
    screen.MendWideHalves();
    for (int x : { 0, 2, 5 }) {
        EXPECT_EQ(row[x].ch, U' ') << "column " << x;
        EXPECT_EQ(row[x].wide, 0) << "column " << x;
    }
}

} // namespace
