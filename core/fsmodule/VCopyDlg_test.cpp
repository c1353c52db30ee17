// The progress window of a copy: what it shows, and its two buttons.
#include "fsmodule/VCopyDlg.h"
#include "ui/ControlsTestKit.h"

#include <gtest/gtest.h>

namespace {

// Gives each test an 80×25 recording terminal, English strings for the labels that RowWith looks
// for, and the atomic flag that the dialog's cancel button sets.
class CopyWindowTest : public testing::Test {
protected:
    // The rows of the terminal that hold `text`.
    std::string RowWith(const std::string& text) const
    {
        std::string screen = m_screen.Text();
        size_t at = screen.find(text);
        if (at == std::string::npos)
            return {};
        // On the first row rfind returns npos, and npos + 1 wraps to 0, the start of the screen.
        // On the last row find returns npos, so substr runs to the end.
        size_t start = screen.rfind('\n', at) + 1;
        return screen.substr(start, screen.find('\n', at) - start);
    }

    uitest::RecordingConsole m_screen { 80, 25 };
    uitest::LanguageScope m_language { uitest::LanguageScope::English() };
    std::atomic<bool> m_cancelled { false };
};

TEST_F(CopyWindowTest, ShowsTheFileTheBarsTheSpeedAndTheTimeLeft)
{
    uitest::RunDesktop([&] {
        VCopyDlg window(m_cancelled);
        ASSERT_EQ(window.Create(VCopyDlg::kCopyDialog, nullptr, 0), 0);
        window.Show(1);
        window.SetFile("/home/user/source.txt", "/mnt/target.txt");
        FsCopyMeter meter { 10'000'000, 600'000, 400'000, 1'000'000, 999 };
        window.SetReading(meter.Read(), true);
        // Passing true skips the 50 ms throttle, so the screen shows these values at once.
        window.Refresh(true);
        EXPECT_NE(RowWith("/home/user/source.txt"), "");
        EXPECT_NE(RowWith("/mnt/target.txt"), "");
        // The speed, with its thousands separators, and the time left share one row.
        EXPECT_NE(RowWith("1,000,001").find("00:00:08"), std::string::npos) << m_screen.Text();
        EXPECT_NE(RowWith("File").find("39%"), std::string::npos) << m_screen.Text();
        EXPECT_NE(RowWith("Total").find("10%"), std::string::npos) << m_screen.Text();

        // Before any byte has moved there is neither a speed nor a time left.
        FsCopyMeter starting { 10'000'000, 0, 0, 1'000'000, 31'000 };
        window.SetReading(starting.Read(), true);
        window.Refresh(true);
        // A reading with no bytes moved empties the speed and time-left items instead of showing
        // numbers.
        EXPECT_EQ(RowWith("bytes/s").find("1 bytes/s"), std::string::npos) << m_screen.Text();
        EXPECT_EQ(RowWith("Time left").find("00:"), std::string::npos) << m_screen.Text();
        // Setting the same reading again marks it changed, so the values that were blanked come
        // back.
        window.SetReading(meter.Read(), true);
        window.Refresh(true);
        EXPECT_NE(RowWith("1,000,001").find("00:00:08"), std::string::npos) << m_screen.Text();

        // Without a total: no time left and no total bar.
        window.SetReading(meter.Read(), false);
        // Without a total, the time left is emptied and the total bar goes to 0.
        window.Refresh(true);
        EXPECT_EQ(RowWith("00:00:08"), "") << m_screen.Text();
        EXPECT_EQ(RowWith("Total").find("10%"), std::string::npos) << m_screen.Text();
        window.Destroy();
    });
}

// A path longer than its field keeps its end.
TEST_F(CopyWindowTest, ALongPathKeepsItsEnd)
{
    uitest::RunDesktop([&] {
        VCopyDlg window(m_cancelled);
        ASSERT_EQ(window.Create(VCopyDlg::kMoveDialog, nullptr, 0), 0);
        window.Show(1);
        std::string deep = "/" + std::string(100, 'd') + "/last-part.txt";
        window.SetFile(deep, "/target");
        window.Refresh(true);
        std::string row = RowWith("last-part.txt");
        // The 100-character directory cannot fit the field on an 80-column screen, so FsFitPath
        // cuts it with an ellipsis and keeps the file name.
        EXPECT_NE(row.find("…"), std::string::npos) << row;
        window.Destroy();
    });
}

TEST_F(CopyWindowTest, TheFirstButtonHidesTheSecondCancels)
{
    uitest::RunDesktop([&] {
        VCopyDlg window(m_cancelled);
        ASSERT_EQ(window.Create(VCopyDlg::kCopyDialog, nullptr, 0), 0);
        window.Show(1);
        // The commands are sent directly, as the buttons would send them: 1 hides and 2 cancels.
        window.OnCommand(1);
        EXPECT_TRUE(window.Hidden());
        EXPECT_EQ(window.GetFlags() & VWnd::kVisible, 0u);
        // Hiding the window must not cancel the job.
        EXPECT_FALSE(m_cancelled);
        window.OnCommand(2);
        EXPECT_TRUE(m_cancelled);
        window.Destroy();
    });
}

} // namespace
