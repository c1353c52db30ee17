// The clock: the blinking colon, the date while Ctrl is held, a clock too
// narrow for the time, and when it redraws.
#include "ui/Desktop.h"
#include "ui/MenuTestKit.h"
#include "ui/VClock.h"

#include <gtest/gtest.h>

namespace {

using menutest::Row;
using uitest::KeyValue;
using uitest::RecordingConsole;

time_t LocalTime(int month, int day, int hour, int minute, int second)
{
    struct tm parts { };
    parts.tm_year = 2024 - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return mktime(&parts);
}

class ClockTest : public menutest::MenuTest {
protected:
    RecordingConsole console { 10, 3 };
    VClock clock;
};

// Placed as the controller places it: the sixth column is off the screen.
TEST_F(ClockTest, TheColonBlinksWithTheSeconds)
{
    struct Case {
        int second;
        const char* shown;
    };
    const Case cases[] = { { 7, "12:05" }, { 8, "12 05" }, { 59, "12:05" }, { 0, "12 05" } };
    OnDesktop([&] {
        clock.Create("", VRec(5, 0, 6, 1), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
        for (const Case& c : cases) {
            clock.ShowTime(LocalTime(6, 1, 12, 5, c.second));
            Snapshot();
            EXPECT_EQ(Row(text, 0), "....." + std::string(c.shown)) << c.second;
        }
        EXPECT_EQ(AttrsAt(0, 5, 5), "30 30 30 30 30");
    });
}

TEST_F(ClockTest, ANarrowClockIsOnlyItsColour)
{
    OnDesktop([&] {
        clock.Create("", VRec(5, 0, 5, 1), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
        clock.ShowTime(LocalTime(6, 1, 12, 5, 7));
        Snapshot();
    });
    EXPECT_EQ(Row(text, 0), ".....     ");
    EXPECT_EQ(AttrsAt(0, 5, 5), "30 30 30 30 30");
}

// Idle passes move the clock on to the present, never back.
TEST_F(ClockTest, IdleRedrawsOnlyForALaterSecond)
{
    OnDesktop([&] {
        clock.Create("", VRec(5, 0, 6, 1), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
        time_t before = std::time(nullptr);
        clock.OnIdle();
        EXPECT_GE(clock.ShownTime(), before);
        time_t future = before + 3600;
        clock.ShowTime(future);
        clock.OnIdle();
        EXPECT_EQ(clock.ShownTime(), future);
    });
}

// With Ctrl held long enough, the next second shows day and month.
TEST_F(ClockTest, HoldingCtrlShowsTheDate)
{
    console.idleLeft = 1 << 30;
    int waits = 0;
    std::string shown;
    console.onWait = [&] {
        if (++waits > 20000 || desktop::CtrlHeldLong()) {
            clock.ShowTime(LocalTime(12, 25, 12, 5, 7));
            shown = Row(console.Text(), 0);
            console.idleLeft = 0;
        }
    };
    console.Key(KeyValue(Key::Ctrl, KeyEvent::kLeftCtrl));
    uitest::RunLoop([&] {
        background.Create("", VRec(0, 0, 10, 3), nullptr, VWnd::kVisible, 0);
        clock.Create("", VRec(5, 0, 6, 1), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
    });
    EXPECT_EQ(shown, ".....25/12");
}

} // namespace
