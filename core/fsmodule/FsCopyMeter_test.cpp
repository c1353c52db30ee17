// The progress window's figures: speed, time left and the two bars.
#include "fsmodule/FsCopyMeter.h"

#include <gtest/gtest.h>

namespace {

TEST(FsCopyMeter, SpeedTimeLeftAndBars)
{
    struct Case {
        FsCopyMeter meter;
        uint64_t speed;
        const char* left;
        int total;
        int file;
    };
    const Case cases[] = {
        // 1 MB in a second (999 ms plus one), 9 MB to go.
        { { 10'000'000, 600'000, 400'000, 1'000'000, 999 }, 1'000'001, "00:00:08", 10, 39 },
        // Nothing done yet: the speed is still not 0.
        { { 5'000, 0, 0, 5'000, 0 }, 1, "01:23:20", 0, 0 },
        // Without a total there is neither time left nor a total bar.
        { { 0, 3'000, 1'000, 1'999, 1'999 }, 2'001, "00:00:00", 0, 50 },
        // Hours beyond a day, and more done than the total said.
        { { 400'000'000'000, 1'000, 0, 0, 9 }, 100'001, "1111:05:59", 0, 0 },
        { { 100, 150, 0, 0, 0 }, 150'001, "00:00:00", 100, 0 },
        // Ten terabytes: no overflow on the way.
        { { 0, 10'000'000'000'000, 0, 0, 4'000'000'000 }, 2'500'000, "00:00:00", 0, 0 },
    };
    for (const Case& c : cases) {
        FsCopyReading reading = c.meter.Read();
        EXPECT_EQ(reading.speed, c.speed) << c.meter.done;
        EXPECT_EQ(reading.TimeLeft(), c.left) << c.meter.done;
        EXPECT_EQ(reading.totalPercent, c.total) << c.meter.done;
        EXPECT_EQ(reading.filePercent, c.file) << c.meter.done;
        EXPECT_EQ(reading.moved, c.meter.done + c.meter.copied > 0) << c.meter.done;
    }
}

} // namespace
