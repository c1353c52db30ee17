// The main screen's layout: a table of screens and choices, and the layout
// keys driven to their ends.
#include "app/ScreenLayout.h"

#include <gtest/gtest.h>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const VRec& r)
{
    return out << '(' << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h << ')';
}

namespace {

constexpr ShownBars kBothBars { true, true };
constexpr ShownBars kNoBars { false, false };
constexpr ShownBars kMenuOnly { true, false };
constexpr ShownBars kKeyBarOnly { false, true };

// What an 80x25 start with nothing stored chooses.
LayoutChoice Halves() { return ScreenLayout::Stored(80, 25, kBothBars, 25, 40, 40); }

LayoutChoice Chosen(int width, int height, int left, int rows)
{
    return { width, height, left, rows, false };
}

struct Case {
    const char* what;
    int width;
    int height;
    LayoutChoice choice;
    ShownBars bars;
    VRec left;
    VRec right;
    VRec prompt;
};

// clang-format off
const Case kCases[] = {
    { "halves fill the rows", 80, 25, Halves(), kBothBars,
        { 0, 1, 40, 22 }, { 40, 1, 40, 22 }, { 0, 23, 80, 1 } },
    { "an odd width gives the left panel the extra column", 81, 25,
        ScreenLayout::Stored(81, 25, kBothBars, 25, 41, 40), kBothBars,
        { 0, 1, 41, 22 }, { 41, 1, 40, 22 }, { 0, 23, 81, 1 } },
    { "without bars the panels take every row but the command line", 80, 25, Halves(), kNoBars,
        { 0, 0, 40, 24 }, { 40, 0, 40, 24 }, { 0, 24, 80, 1 } },
    { "without the key bar the command line is the last row", 80, 25, Halves(), kMenuOnly,
        { 0, 1, 40, 23 }, { 40, 1, 40, 23 }, { 0, 24, 80, 1 } },
    { "without the menu bar the panels start at the top", 80, 25, Halves(), kKeyBarOnly,
        { 0, 0, 40, 23 }, { 40, 0, 40, 23 }, { 0, 23, 80, 1 } },
    { "a chosen split and height on their own screen", 80, 25, Chosen(80, 25, 30, 10), kBothBars,
        { 0, 1, 30, 10 }, { 30, 1, 50, 10 }, { 0, 23, 80, 1 } },
    { "short panels keep their height when a bar goes", 80, 25, Chosen(80, 25, 30, 10), kNoBars,
        { 0, 0, 30, 10 }, { 30, 0, 50, 10 }, { 0, 24, 80, 1 } },
    { "a wider and taller screen keeps the shares", 160, 47, Chosen(80, 25, 30, 11), kBothBars,
        { 0, 1, 60, 22 }, { 60, 1, 100, 22 }, { 0, 45, 160, 1 } },
    { "a share is rounded to the nearest column", 81, 25, Chosen(80, 25, 25, 22), kBothBars,
        { 0, 1, 25, 22 }, { 25, 1, 56, 22 }, { 0, 23, 81, 1 } },
    { "a lower screen keeps the least height", 80, 12, Chosen(80, 25, 30, 6), kBothBars,
        { 0, 1, 30, 5 }, { 30, 1, 50, 5 }, { 0, 10, 80, 1 } },
    { "a narrow screen keeps the least width", 20, 25, Chosen(80, 25, 2, 22), kBothBars,
        { 0, 1, 2, 22 }, { 2, 1, 18, 22 }, { 0, 23, 20, 1 } },
    { "a stored height over the rows fills them", 80, 25,
        ScreenLayout::Stored(80, 25, kBothBars, 200, 40, 40), kBothBars,
        { 0, 1, 40, 22 }, { 40, 1, 40, 22 }, { 0, 23, 80, 1 } },
    { "a stored height under the least grows to it", 80, 25,
        ScreenLayout::Stored(80, 25, kBothBars, 1, 40, 40), kBothBars,
        { 0, 1, 40, 5 }, { 40, 1, 40, 5 }, { 0, 23, 80, 1 } },
    { "stored widths that do not add up give the halves", 80, 25,
        ScreenLayout::Stored(80, 25, kBothBars, 25, 30, 40), kBothBars,
        { 0, 1, 40, 22 }, { 40, 1, 40, 22 }, { 0, 23, 80, 1 } },
    { "a negative stored width gives the halves", 80, 25,
        ScreenLayout::Stored(80, 25, kBothBars, 25, -10, 90), kBothBars,
        { 0, 1, 40, 22 }, { 40, 1, 40, 22 }, { 0, 23, 80, 1 } },
    { "a stored width under the least grows to it", 80, 25,
        ScreenLayout::Stored(80, 25, kBothBars, 25, 0, 80), kBothBars,
        { 0, 1, 2, 22 }, { 2, 1, 78, 22 }, { 0, 23, 80, 1 } },
    { "a screen too low for panels of the least height", 80, 5, Chosen(80, 25, 40, 10), kBothBars,
        { 0, 1, 40, 2 }, { 40, 1, 40, 2 }, { 0, 3, 80, 1 } },
    { "three rows leave one for the panels", 80, 3, Halves(), kBothBars,
        { 0, 1, 40, 0 }, { 40, 1, 40, 0 }, { 0, 1, 80, 1 } },
    { "one row shows the command line alone", 80, 1, Halves(), kBothBars,
        { 0, 1, 40, 0 }, { 40, 1, 40, 0 }, { 0, 0, 80, 1 } },
    { "no rows at all", 80, 0, Halves(), kBothBars,
        { 0, 1, 40, 0 }, { 40, 1, 40, 0 }, { 0, 0, 80, 1 } },
    { "three columns split two and one", 3, 25, Halves(), kBothBars,
        { 0, 1, 2, 22 }, { 2, 1, 1, 22 }, { 0, 23, 3, 1 } },
    { "one column goes to the left panel", 1, 25, Halves(), kBothBars,
        { 0, 1, 1, 22 }, { 1, 1, 0, 22 }, { 0, 23, 1, 1 } },
    { "no columns at all", 0, 25, Halves(), kBothBars,
        { 0, 1, 0, 22 }, { 0, 1, 0, 22 }, { 0, 23, 0, 1 } },
};
// clang-format on

TEST(ScreenLayoutTest, PlacesThePanelsAndTheCommandLine)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ScreenLayout layout = ScreenLayout::For(c.width, c.height, c.choice, c.bars);
        EXPECT_EQ(layout.leftPanel, c.left);
        EXPECT_EQ(layout.rightPanel, c.right);
        EXPECT_EQ(layout.prompt, c.prompt);
    }
}

// The bars do not depend on the panels: the menu bar spans the top row,
// the clock ends one column past it, the key bar starts one column left of
// the screen on the last row.
TEST(ScreenLayoutTest, PlacesTheBarsAndTheClock)
{
    ScreenLayout layout = ScreenLayout::For(81, 30, Chosen(80, 25, 10, 6), kBothBars);
    EXPECT_EQ(layout.menuBar, VRec(0, 0, 81, 1));
    EXPECT_EQ(layout.clock, VRec(76, 0, 6, 1));
    EXPECT_EQ(layout.keyBar, VRec(-1, 29, 82, 1));
}

// The choice stays as it was made, so sizes lost on a small screen come
// back on a large one.
TEST(ScreenLayoutTest, ASmallScreenAndBackGivesTheSameLayout)
{
    LayoutChoice choice = Chosen(80, 25, 38, 10);
    ScreenLayout before = ScreenLayout::For(80, 25, choice, kBothBars);
    ScreenLayout small = ScreenLayout::For(10, 8, choice, kBothBars);
    EXPECT_EQ(small.leftPanel, VRec(0, 1, 5, 5));
    EXPECT_EQ(ScreenLayout::For(80, 25, choice, kBothBars), before);
}

// Runs a layout key `times` times on an 80x25 screen with both bars.
LayoutChoice Press(LayoutChoice choice, int times, int step, bool border)
{
    for (int i = 0; i < times; ++i)
        choice = border ? ScreenLayout::MoveBorder(80, 25, choice, kBothBars, step)
                        : ScreenLayout::ChangeHeight(80, 25, choice, kBothBars, step);
    return choice;
}

TEST(ScreenLayoutTest, TheLayoutKeysStopAtTheirEnds)
{
    struct KeyCase {
        const char* what;
        int times;
        int step;
        bool border;
        VRec left;
        VRec right;
    };
    // clang-format off
    const KeyCase cases[] = {
        { "Ctrl+Left once", 1, -1, true, { 0, 1, 39, 22 }, { 39, 1, 41, 22 } },
        { "Ctrl+Left to the end", 60, -1, true, { 0, 1, 2, 22 }, { 2, 1, 78, 22 } },
        { "Ctrl+Right to the end", 60, 1, true, { 0, 1, 78, 22 }, { 78, 1, 2, 22 } },
        { "Ctrl+Up once", 1, -1, false, { 0, 1, 40, 21 }, { 40, 1, 40, 21 } },
        { "Ctrl+Up to the end", 30, -1, false, { 0, 1, 40, 5 }, { 40, 1, 40, 5 } },
        { "Ctrl+Down at the command line", 3, 1, false, { 0, 1, 40, 22 }, { 40, 1, 40, 22 } },
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutChoice choice = Press(Halves(), c.times, c.step, c.border);
        ScreenLayout layout = ScreenLayout::For(80, 25, choice, kBothBars);
        EXPECT_EQ(layout.leftPanel, c.left);
        EXPECT_EQ(layout.rightPanel, c.right);
    }
}

// A key pressed at an end changes nothing, so one press the other way
// always moves at once.
TEST(ScreenLayoutTest, OnePressBackLeavesAnEnd)
{
    LayoutChoice narrow = Press(Halves(), 60, -1, true);
    EXPECT_EQ(ScreenLayout::For(80, 25, Press(narrow, 1, 1, true), kBothBars).leftPanel.w, 3);
    LayoutChoice low = Press(Halves(), 30, -1, false);
    EXPECT_EQ(ScreenLayout::For(80, 25, Press(low, 1, 1, false), kBothBars).leftPanel.h, 6);
}

// Panels grown down to the command line fill the rows of any screen after;
// one row short of it they keep their share.
TEST(ScreenLayoutTest, PanelsGrownToTheCommandLineFillAnyScreen)
{
    LayoutChoice grown = Press(Press(Halves(), 3, -1, false), 3, 1, false);
    EXPECT_TRUE(grown.fill);
    EXPECT_EQ(ScreenLayout::For(80, 50, grown, kBothBars).leftPanel.h, 47);
    EXPECT_EQ(ScreenLayout::For(80, 25, grown, kNoBars).leftPanel.h, 24);
    LayoutChoice shorter = Press(grown, 1, -1, false);
    EXPECT_FALSE(shorter.fill);
    EXPECT_EQ(ScreenLayout::For(80, 25, shorter, kNoBars).leftPanel.h, 21);
}

// A key on a resized screen starts from what that screen shows.
TEST(ScreenLayoutTest, AKeyOnAResizedScreenStartsFromWhatItShows)
{
    LayoutChoice choice = Chosen(80, 25, 30, 10);
    LayoutChoice moved = ScreenLayout::MoveBorder(160, 47, choice, kBothBars, 1);
    ScreenLayout layout = ScreenLayout::For(160, 47, moved, kBothBars);
    EXPECT_EQ(layout.leftPanel, VRec(0, 1, 61, 20));
}

} // namespace
