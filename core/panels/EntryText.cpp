#include "panels/EntryText.h"

#include <cstdio>

namespace {

struct AttributeLetter {
    uint32_t bit;
    char letter;
};

constexpr AttributeLetter kLetters[] = {
    { kFileArchive, 'A' },
    { kFileReadOnly, 'R' },
    { kFileHidden, 'H' },
    { kFileSystem, 'S' },
    { kFileCompressed, 'C' },
    { kFileEncrypted, 'E' },
    { kFileDirectory, 'D' },
};

} // namespace

std::string AttributeText(uint32_t attributes)
{
    std::string text;
    for (const AttributeLetter& letter : kLetters)
        text += (attributes & letter.bit) ? letter.letter : '-';
    return text;
}

// Modules write 0 for a time they do not know (a file system without birth
// times, an archive without access times): that shows as nothing rather
// than as the first day of 1970.
bool ToLocalTime(int64_t time, std::tm* local)
{
    std::time_t value = static_cast<std::time_t>(time);
    return time != 0 && localtime_r(&value, local) != nullptr;
}

// The year within its century, so 2001 is 01.
std::string DateText(const std::tm& local)
{
    int year = (local.tm_year % 100 + 100) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", local.tm_mday, local.tm_mon + 1, year);
    return text;
}

std::string TimeText(const std::tm& local)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}
