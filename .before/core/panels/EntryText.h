// How the file panel reads and writes the parts of a listed entry.
#pragma once

#include "vantor/Plugin.h"

#include <ctime>
#include <string>
#include <string_view>

// The entry's name; "" when a module left it out.
inline std::string_view EntryName(const FileEntry& entry)
{
    return entry.name != nullptr ? std::string_view(entry.name) : std::string_view();
}
// Asked of every entry several times per listing: no need to measure the name.
inline bool IsParentEntry(const FileEntry& entry)
{
    const char* name = entry.name;
    return name != nullptr && name[0] == '.' && name[1] == '.' && name[2] == '\0';
}
inline bool IsDirectoryEntry(const FileEntry& entry)
{
    return (entry.attributes & kFileDirectory) != 0;
}

// Seven letters A R H S C E D, each "-" when its attribute is clear.
std::string AttributeText(uint32_t attributes);

// The local time of a time stamp; false for an unknown (0) or impossible one.
bool ToLocalTime(int64_t time, std::tm* local);
// "dd.mm.yy" and "hh:mm".
std::string DateText(const std::tm& local);
std::string TimeText(const std::tm& local);
