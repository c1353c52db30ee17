/*
 * ReadArchive calls Walk only when Recognise finds a start. DosPathToSlashes replaces every
 * backslash in a name with a slash.
 */
#include "ArchiveFormat.h"

#include <algorithm>

ArchiveListing ReadArchive(const ArchiveFormat& format, ByteSource& source)
{
    std::optional<Recognition> start = format.Recognise(source);
    if (!start) {
        ArchiveListing listing;
        listing.end = WalkEnd::kDamaged;
        return listing;
    }
    return format.Walk(source, *start);
}

std::string DosPathToSlashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}
