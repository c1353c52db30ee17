/*
 * Turns a meter's byte counts and elapsed time into what the progress window shows: the speed, the
 * seconds left at that speed, both bars, and the time left as text.
 */
#include "fsmodule/FsCopyMeter.h"

#include <algorithm>
#include <cstdio>

namespace {

// The part is clamped to the whole, so 150 of 100 gives 100; a whole of 0 gives 0.
int Percent(uint64_t part, uint64_t whole)
{
    return whole == 0 ? 0 : static_cast<int>(std::min<uint64_t>(part, whole) * 100 / whole);
}

} // namespace

std::string FsCopyReading::TimeLeft() const
{
    char text[32];
    // Hours do not wrap at a day, so they can pass two digits, as in "1111:05:59".
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu",
        static_cast<unsigned long long>(secondsLeft / 3600),
        static_cast<unsigned long long>(secondsLeft / 60 % 60),
        static_cast<unsigned long long>(secondsLeft % 60));
    return text;
}

FsCopyReading FsCopyMeter::Read() const
{
    uint64_t bytes = done + copied;
    // One more millisecond and one more byte per second keep both divisions
    // away from 0.
    uint64_t ms = uint64_t { elapsedMs } + 1;
    FsCopyReading reading;
    // Dividing before multiplying keeps bytes times 1000 from overflowing; 1,000,000 bytes over
    // 1000 ms gives 1,000,001.
    reading.speed = bytes / ms * 1000 + bytes % ms * 1000 / ms + 1;
    reading.secondsLeft = total > bytes ? (total - bytes) / reading.speed : 0;
    reading.totalPercent = Percent(bytes, total);
    reading.filePercent = Percent(copied, fileSize + 1);
    reading.moved = bytes > 0;
    return reading;
}
