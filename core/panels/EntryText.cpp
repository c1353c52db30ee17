#include "panels/EntryText.h"

#include "vantor/Fs.h"

#include <initializer_list>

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

LinkKind LinkOf(PanelEntry entry, bool listedByModuleZero)
{
    if (!listedByModuleZero || !(entry.ModuleFlags() & kFsEntryLink))
        return LinkKind::None;
    if (entry.Attributes() & kFileDirectory)
        return LinkKind::ToDirectory;
    constexpr uint32_t kKinds = kFileArchive | kFileSystem;
    return (entry.Attributes() & kKinds) != 0 ? LinkKind::ToFile : LinkKind::Dangling;
}

char LinkMark(LinkKind kind)
{
    switch (kind) {
    case LinkKind::ToDirectory: return '~';
    case LinkKind::ToFile: return '@';
    case LinkKind::Dangling: return '!';
    case LinkKind::None: break;
    }
    return 0;
}

// Modules write 0 for a time they do not know (a file system without birth
// times, an archive without access times, a gzip header without one): that
// shows as nothing rather than as the first day of 1970. A local file's
// modification time is always known, so there 0 is that day.
bool ToLocalTime(int64_t time, std::tm* local, bool zeroIsATime)
{
    std::time_t value = static_cast<std::time_t>(time);
    return (time != 0 || zeroIsATime) && localtime_r(&value, local) != nullptr;
}

namespace {

// "aa<separator>bb<separator>cc" of three numbers of two digits each.
std::string TwoDigitGroups(std::initializer_list<int> numbers, char separator)
{
    std::string text;
    for (int number : numbers) {
        if (!text.empty())
            text += separator;
        text += static_cast<char>('0' + number / 10 % 10);
        text += static_cast<char>('0' + number % 10);
    }
    return text;
}

} // namespace

// The year within its century, so 2001 is 01.
std::string DateText(const std::tm& local)
{
    int year = (local.tm_year % 100 + 100) % 100;
    return TwoDigitGroups({ local.tm_mday, local.tm_mon + 1, year }, '.');
}

std::string TimeText(const std::tm& local)
{
    return TwoDigitGroups({ local.tm_hour, local.tm_min }, ':');
}
