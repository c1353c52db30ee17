// The MS-DOS date and time words that older archive formats store, in the
// local time of the machine that wrote them.
#pragma once

#include <cstdint>

// Seconds since 1970 UTC for a local DOS time, read in this machine's time
// zone; 0 for a date that names no day.
int64_t DosTimeToUnix(uint16_t time, uint16_t date);
// The same for the four bytes that hold time (low word) and date (high).
inline int64_t DosTimeToUnix(uint32_t stamp)
{
    return DosTimeToUnix(static_cast<uint16_t>(stamp), static_cast<uint16_t>(stamp >> 16));
}
// A Windows FILETIME (100 ns steps since 1601) in seconds since 1970.
int64_t FileTimeToUnix(uint64_t fileTime);
