// The composition: what reaches the terminal, and in which order windows
// cover each other.
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

using uitest::RecordingConsole;
using uitest::RunDesktop;
using uitest::RunLoop;
using uitest::TestWindow;

class CompositionTest : public ::testing::Test {
protected:
    // Hooks are reset to their defaults before each test, so none installed elsewhere change what
    // reaches the console.
    void SetUp() override { desktop::Hooks() = {}; }

    // The recording console is 8 columns by 3 rows. Text() gives each row followed by "\n".
    RecordingConsole console { 8, 3 };
};

TEST_F(CompositionTest, ARedrawWritesExactlyTheChangedCells)
{
    RunDesktop([&] {
        TestWindow a(nullptr, U'a');
        TestWindow b(nullptr, U'b');
        a.Create("", VRec(0, 0, 4, 2), nullptr, VWnd::kVisible, 0);
        b.Create("", VRec(4, 1, 3, 2), nullptr, VWnd::kVisible, 0);
        EXPECT_EQ(console.Text(), "aaaa    \naaaabbb \n    bbb \n");

        // The log is cleared so that only the next redraw's output is counted.
        console.ClearLog();
        b.onPaint = [](TestWindow& w) { w.CellAt(1, 0)->ch = U'X'; };
        // Redrawing a still brings b's new paint to the screen. The one write covers a single
        // cell, b's (1,0) at screen (5,1), and ends with one flush.
        a.Redraw();
        ASSERT_EQ(console.writes.size(), 1u);
        EXPECT_EQ(console.writes[0].x, 5);
        EXPECT_EQ(console.writes[0].y, 1);
        EXPECT_EQ(console.writes[0].count, 1);
        EXPECT_EQ(console.flushes, 1);

        console.ClearLog();
        b.onPaint = [](TestWindow& w) {
            w.CellAt(1, 0)->ch = U'X';
            w.CellAt(2, 0)->attr = 0x4F;
        };
        // The 'X' is already shown, so only cell (2,0) differs, by colour alone: one cell at
        // screen (6,1) is written.
        b.Redraw();
        EXPECT_EQ(console.CellsWritten(), 1) << "only the colour of one cell changed";
        EXPECT_EQ(console.At(6, 1).attr, 0x4F);
    });
}

TEST_F(CompositionTest, NothingIsWrittenWhenNothingChanged)
{
    RunDesktop([&] {
        TestWindow a(nullptr, U'a');
        TestWindow b(nullptr, U'b');
        a.Create("", VRec(0, 0, 4, 2), nullptr, VWnd::kVisible, 0);
        b.Create("", VRec(4, 1, 3, 2), nullptr, VWnd::kVisible, 0);
        // Focus is given before the log is cleared, so its output is not counted.
        b.SetFocus(1);
        console.ClearLog();
        a.Redraw();
        // Text that changes no cell must still write nothing: no cells, no cursor move and no
        // flush.
        b.SetText("same look");
        VDesktop::RedrawAll();
        EXPECT_TRUE(console.writes.empty());
        EXPECT_EQ(console.cursorCalls, 0);
        EXPECT_EQ(console.flushes, 0);
    });
}

TEST_F(CompositionTest, ChangedRunsAcrossRowsAreOneWriteEach)
{
    RunDesktop([&] {
        TestWindow a(nullptr, U'a');
        TestWindow b(nullptr, U'b');
        a.Create("", VRec(0, 0, 8, 3), nullptr, VWnd::kVisible, 0);
        b.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
        console.ClearLog();
        // The end of row 0 and the start of row 1 touch: one run.
        a.onPaint = [](TestWindow& w) {
            w.CellAt(7, 0)->ch = U'1';
            w.CellAt(0, 1)->ch = U'2';
            w.CellAt(4, 2)->ch = U'3';
        };
        // Cells (7,0) and (0,1) are neighbours in row-major order and form one run of 2 starting
        // at x 7. Cell (4,2) is a second run.
        a.Redraw();
        ASSERT_EQ(console.writes.size(), 2u);
        EXPECT_EQ(console.writes[0].x, 7);
        EXPECT_EQ(console.writes[0].count, 2);
        EXPECT_EQ(console.writes[1].x, 4);
        EXPECT_EQ(console.writes[1].y, 2);
        EXPECT_EQ(console.Text(), "aaaaaaa1\n2aaaaaaa\naaaa3aaa\n");
    });
}

TEST_F(CompositionTest, HigherSiblingCoversLowerAndOnTopCoversBoth)
{
    RunDesktop([&] {
        TestWindow low(nullptr, U'l');
        TestWindow high(nullptr, U'h');
        TestWindow pinned(nullptr, U'p');
        // Created first, so it ends lowest of the three.
        pinned.Create("", VRec(2, 0, 2, 3), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
        high.Create("", VRec(1, 1, 5, 2), nullptr, VWnd::kVisible, 0);
        low.Create("", VRec(0, 0, 4, 3), nullptr, VWnd::kVisible, 0);
        // Focus lifts high above low. pinned, on top, still covers both at columns 2-3, as rows 1
        // and 2 show.
        high.SetFocus(1);
        EXPECT_EQ(console.Text(), "llpp    \nlhpphh  \nlhpphh  \n");
    });
}

TEST_F(CompositionTest, ChildrenAreClippedToTheirParent)
{
    RunDesktop([&] {
        TestWindow parent(nullptr, U'P');
        TestWindow child(nullptr, U'c');
        TestWindow other(nullptr);
        other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
        parent.Create("", VRec(1, 0, 4, 2), nullptr, VWnd::kVisible, 0);
        // The child's rectangle is relative to its parent: (2,1) becomes screen (3,1). Of its 5x5
        // cells only the two inside the parent's 4x2 area, columns 3-4 of row 1, appear.
        child.Create("", VRec(2, 1, 5, 5), &parent, VWnd::kVisible, 0);
        EXPECT_EQ(console.Text(), " PPPP   \n PPcc   \n        \n");
    });
}

TEST_F(CompositionTest, AWideCharacterHalfCoveredIsBlanked)
{
    RunDesktop([&] {
        TestWindow wide(nullptr);
        TestWindow cover(nullptr, U'#');
        wide.onPaint = [](TestWindow& w) {
            // Each wide character is a lead cell marked 1 and a trailing cell marked 2, at columns
            // 0-1, 2-3 and 4-5.
            for (int x = 0; x < 6; x += 2) {
                *w.CellAt(x, 0) = Cell { U'漢', 0x07, 1, 0 };
                *w.CellAt(x + 1, 0) = Cell { U' ', 0x07, 2, 0 };
            }
        };
        cover.Create("", VRec(3, 0, 2, 1), nullptr, VWnd::kVisible, 0);
        wide.Create("", VRec(0, 0, 6, 1), nullptr, VWnd::kVisible, 0);
        // cover, raised over columns 3-4, splits the pairs at 2-3 and 4-5. Columns 2 and 5 become
        // plain blanks and none of columns 2-5 keeps a wide mark.
        cover.SetFocus(1);
        // The middle character lost its right half, the last its left half.
        EXPECT_EQ(console.Text().substr(0, console.Text().find('\n')), "漢 ##   ");
        for (int x = 2; x < 6; ++x)
            EXPECT_EQ(console.At(x, 0).wide, 0) << "column " << x;
    });
}

TEST_F(CompositionTest, APaintThatAsksForItsOwnRedrawDoesNotRecurse)
{
    RunDesktop([&] {
        TestWindow a(nullptr, U'a');
        TestWindow b(nullptr);
        b.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
        // Setting the cursor from inside the paint would ask for another redraw of the same
        // window.
        a.onPaint = [](TestWindow& w) { w.SetCursor(1, 0, 10); };
        a.Create("", VRec(0, 0, 2, 1), nullptr, VWnd::kVisible, 0);
        // Paints from creation are reset, so exactly one paint must follow the single Redraw.
        a.paints = 0;
        a.Redraw();
        EXPECT_EQ(a.paints, 1);
    });
}

TEST_F(CompositionTest, TheFocusedWindowPlacesTheCursor)
{
    RunDesktop([&] {
        TestWindow a(nullptr, U'a');
        TestWindow b(nullptr, U'b');
        a.Create("", VRec(0, 0, 4, 2), nullptr, VWnd::kVisible, 0);
        b.Create("", VRec(4, 1, 3, 2), nullptr, VWnd::kVisible, 0);
        // Window position (2,1) in b at (4,1) gives screen (6,2), with size 25 passed through.
        b.SetCursor(2, 1, 25);
        b.SetFocus(1);
        EXPECT_EQ(console.cursorX, 6);
        EXPECT_EQ(console.cursorY, 2);
        EXPECT_EQ(console.cursorSize, 25);
        // Outside the area the window may draw in, the cursor stays put.
        b.SetCursor(5, 1, 25);
        EXPECT_EQ(console.cursorX, 6);
    });
}

TEST_F(CompositionTest, HiddenWindowsAndWindowsOutsideTheTreeDrawNothing)
{
    RunDesktop([&] {
        TestWindow shown(nullptr, U's');
        TestWindow hidden(nullptr, U'h');
        TestWindow loose(nullptr, U'x');
        shown.Create("", VRec(0, 0, 8, 3), nullptr, VWnd::kVisible, 0);
        // hidden is created without kVisible, and loose is never created, so it is outside the
        // window tree.
        hidden.Create("", VRec(0, 0, 2, 2), nullptr, 0, 0);
        hidden.SetFocus(0);
        shown.SetFocus(1);
        console.ClearLog();
        // Neither redraw paints or writes, although both were asked for directly.
        hidden.Redraw();
        loose.Redraw();
        EXPECT_EQ(hidden.paints, 0);
        EXPECT_EQ(loose.paints, 0);
        EXPECT_TRUE(console.writes.empty());
    });
}

} // namespace
