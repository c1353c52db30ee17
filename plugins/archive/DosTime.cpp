/*
 * Turns the DOS time and date words and the Windows FILETIME counts found in archive headers into
 * seconds since 1970, the DOS ones through mktime in this machine's local time.
 */
#include "DosTime.h"

#include <ctime>

int64_t DosTimeToUnix(uint16_t time, uint16_t date)
{
    int day = date & 0x1F;
    int month = (date >> 5) & 0x0F;
    if (day == 0 || month == 0 || month > 12)
        return 0;
    std::tm parts {};
    parts.tm_sec = 2 * (time & 0x1F);
    parts.tm_min = (time >> 5) & 0x3F;
    parts.tm_hour = (time >> 11) & 0x1F;
    parts.tm_mday = day;
    parts.tm_mon = month - 1;
    // DOS counts years from 1980 and tm counts them from 1900, so a year field of 30 gives 110,
    // which is 2010.
    parts.tm_year = (date >> 9) + 80;
    // Let the C library decide whether summer time applied on that day.
    parts.tm_isdst = -1;
    std::time_t seconds = std::mktime(&parts);
    return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(seconds);
}

int64_t FileTimeToUnix(uint64_t fileTime)
{
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    // Whole-second division drops any fraction, and a FILETIME before 1970 gives a negative
    // result.
    return static_cast<int64_t>(fileTime / 10000000) - kSecondsFrom1601To1970;
}
