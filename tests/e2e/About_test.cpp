// The about box (F1) and the credits screen through the real program.
#include "VantorSession.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

const std::string kTopLeft = "╔";

TEST(About, EscClosesTheAboutBoxWithoutTheCredits)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    s.Press("F1");
    ASSERT_TRUE(s.WaitForText("About Vantor"));
    EXPECT_NE(s.ScreenText().find("the Vantor maintainers"), std::string::npos);
    s.Press("Esc");
    ASSERT_TRUE(s.WaitUntil(
        [&] { return s.ScreenText().find("About Vantor") == std::string::npos; }, "closed"));
    EXPECT_EQ(v.At(1, 0), kTopLeft);
    EXPECT_TRUE(v.Quit());
}

TEST(About, TheCreditsRunAndAnyKeyEndsThemLeavingTheScreenAsItWas)
{
    VantorSession v;
    v.MakeFile("kept-on-screen.txt");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    std::string before = s.ScreenText();
    s.Press("F1");
    ASSERT_TRUE(s.WaitForText("About Vantor"));
    s.Press("Enter");
    // The logo condenses out of the noise on a black screen.
    ASSERT_TRUE(s.WaitForText("▄▀▀▄"));
    EXPECT_EQ(s.ScreenText().find("kept-on-screen.txt"), std::string::npos);
    s.Press("x");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 0) == kTopLeft; }, "the panels back"));
    // The key ended the credits and did not reach the command line.
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(s.WaitUntil([&] { return v.ClockShown(); }, "the clock"));
    std::string after = s.ScreenText();
    // The clock may have moved on; the rest is as it was.
    auto withoutFirstRow
        = [](const std::string& screen) { return screen.substr(screen.find('\n')); };
    EXPECT_EQ(withoutFirstRow(after), withoutFirstRow(before));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
