// How the file panel reads and writes the parts of a listed entry.
#pragma once

#include "panels/PanelEntry.h"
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
// The same of a panel's row.
inline std::string_view EntryName(PanelEntry entry) { return entry.Name(); }
inline bool IsParentEntry(PanelEntry entry) { return entry.IsParent(); }
inline bool IsDirectoryEntry(PanelEntry entry) { return entry.IsDirectory(); }

// What a symbolic link leads to. Module 0 marks its links (kFsEntryLink in
// reserved1, the module's own field) and lists them with their target's
// attributes; a link that leads nowhere has none of the kind bits.
enum class LinkKind { None, ToDirectory, ToFile, Dangling };
LinkKind LinkOf(PanelEntry entry, bool listedByModuleZero);
// The mark before a link's name, as terminal file managers show them: "~" a
// link to a directory, "@" to anything else, "!" to nothing; 0 for no link.
char LinkMark(LinkKind kind);

// Seven letters A R H S C E D, each "-" when its attribute is clear.
std::string AttributeText(uint32_t attributes);

// The local time of a time stamp; false for an impossible one, and for 0
// unless `zeroIsATime`.
bool ToLocalTime(int64_t time, std::tm* local, bool zeroIsATime = false);
// "dd.mm.yy" and "hh:mm".
std::string DateText(const std::tm& local);
std::string TimeText(const std::tm& local);
