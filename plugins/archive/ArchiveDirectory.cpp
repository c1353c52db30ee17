/*
 * Turns a flat list of archive members with slash-separated paths into the items of one directory,
 * and turns an item back into the members it stands for. ListDirectory makes one pass over the
 * members. It keeps each name once, in first-seen order, through a map from name to index. It
 * shortens every relative path to its first part, so all members below a subdirectory become a
 * single directory item. MembersOf uses the same prefix test as the listing.
 */
#include "ArchiveDirectory.h"

#include <unordered_map>

namespace {

// The path below `current`, or nothing when the member lies elsewhere.
bool Below(std::string_view path, std::string_view current, std::string_view& relative)
{
    // An empty current means the root. Every non-empty path lies below the root and is taken
    // whole.
    if (current.empty()) {
        relative = path;
        return !path.empty();
    }
    // A match needs the prefix, then a '/', then at least one more character. With current "a",
    // the path "a/b" gives "b", while "a", "a/" and "ab/c" are refused.
    if (path.size() <= current.size() + 1 || path.compare(0, current.size(), current) != 0
        || path[current.size()] != '/')
        return false;
    relative = path.substr(current.size() + 1);
    return true;
}

std::string Join(std::string_view current, std::string_view name)
{
    return current.empty() ? std::string(name) : std::string(current) + "/" + std::string(name);
}

} // namespace

bool IsSafeMemberPath(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    // The test is <= so that an empty part after a trailing slash is also visited. For "a/.." the
    // parts are "a" and "..".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::vector<DirectoryItem> ListDirectory(
    const std::vector<ArchiveMember>& members, std::string_view current)
{
    std::vector<DirectoryItem> items;
    // Each name once: a later member of a listed name only adds to what is
    // known of it (an explicit directory member gives its time).
    std::unordered_map<std::string, size_t> listed;
    for (const ArchiveMember& member : members) {
        bool safe = IsSafeMemberPath(member.name);
        std::string_view relative;
        // Unsafe paths appear only at the root. Safe ones appear only when they lie below current.
        if (!safe ? !current.empty() : !Below(member.name, current, relative))
            continue;
        if (!safe)
            relative = member.name;
        // An unsafe path is never split, so "../x" stays one item instead of becoming a ".."
        // directory.
        size_t slash = safe ? relative.find('/') : std::string_view::npos;
        std::string name(relative.substr(0, slash));
        bool inner = slash != std::string_view::npos;
        auto [found, added] = listed.emplace(name, items.size());
        if (!added) {
            DirectoryItem& item = items[found->second];
            // Only an explicit directory member of this exact name updates the time. A deeper path
            // does not, nor does a name already listed as a file.
            if (!inner && member.directory && item.directory)
                item.modificationTime = member.modificationTime;
            continue;
        }
        DirectoryItem item;
        item.name = std::move(name);
        // A name with parts below it is a directory even when no member says so, and its sizes
        // stay 0.
        item.directory = inner || member.directory;
        item.size = item.directory ? 0 : member.size;
        item.packedSize = item.directory ? 0 : member.packedSize;
        item.modificationTime = member.modificationTime;
        item.encrypted = !item.directory && member.encrypted;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<const ArchiveMember*> MembersOf(
    const std::vector<ArchiveMember>& members, std::string_view current, std::string_view name)
{
    std::string path = Join(current, name);
    std::vector<const ArchiveMember*> found;
    for (const ArchiveMember& member : members) {
        std::string_view relative;
        // The exact match is the item's own member, and Below adds everything under it. So "a/b"
        // takes "a/b/c" but not "a/bc.txt".
        if (member.name == path || Below(member.name, path, relative))
            found.push_back(&member);
    }
    return found;
}
