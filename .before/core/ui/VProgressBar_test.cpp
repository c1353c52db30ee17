// Progress bars: the filled part, the number and the values kept.
#include "ui/ControlsTestKit.h"
#include "ui/VProgressBar.h"

namespace {

using namespace uitest;

class ProgressBarTest : public ControlTest {
protected:
    // The 30 × 3 console that the bar's cells are read back from.
    RecordingConsole wide { 30, 3 };
};

TEST_F(ProgressBarTest, FillsTheColumnsUpToThePercentage)
{
    RunDesktop([&] {
        TestWindow host(nullptr, U'.');
        VProgressBar bar;
        host.Create("", VRec(0, 0, 30, 3), nullptr, VWnd::kVisible, 0);
        // The bar sits at (1, 1) on the host, so its column x is screen column x + 1.
        bar.Create("", VRec(1, 1, 22, 1), &host, VWnd::kVisible, 0);
        EXPECT_EQ(bar.SetPos(50), 50);
        Snapshot();
        // Bar column 22 / 2 = 11 is screen column 12, where "50%" begins.
        EXPECT_EQ(CellText(wide, 1, 1, 22), "[░░░░░░░░░░50%░░░░░░░]");
    });
    // Columns 1 to 11 filled: 100 × 11 / 22 is 50, 100 × 12 / 22 is 54.
    EXPECT_EQ(AttrRow(attrs, 1, 1, 22),
        "70 07 07 07 07 07 07 07 07 07 07 07 70 70 70 70 70 70 70 70 70 70");
}

TEST_F(ProgressBarTest, OnlyZeroToHundredIsKept)
{
    VProgressBar bar;
    for (int value : { 150, -1, 101 }) {
        // Setting 70 first shows that the 0 returned comes from the reset and not from a value
        // left by the previous round.
        bar.SetPos(70);
        EXPECT_EQ(bar.SetPos(value), 0) << value;
        EXPECT_EQ(bar.GetPos(), 0);
    }
    EXPECT_EQ(bar.SetPos(100), 100);
}

TEST_F(ProgressBarTest, ANarrowBarHasNoNumber)
{
    RunDesktop([&] {
        TestWindow host(nullptr, U'.');
        VProgressBar bar;
        host.Create("", VRec(0, 0, 30, 3), nullptr, VWnd::kVisible, 0);
        // Width 5 is below the six columns a number needs, so only brackets and shade are drawn.
        bar.Create("", VRec(0, 0, 5, 1), &host, VWnd::kVisible, 0);
        bar.SetPos(100);
        Snapshot();
        EXPECT_EQ(CellText(wide, 0, 0, 5), "[░░░]");
    });
    // At 100 % all three inner columns are filled, and both brackets keep the empty colour.
    EXPECT_EQ(AttrRow(attrs, 0, 0, 5), "70 07 07 07 70");
}

} // namespace
