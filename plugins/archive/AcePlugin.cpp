// arc_ace: ACE archives.
#include "AceFormat.h"
#include "ArchivePlugin.h"

const ArchivePluginKind& ThisPlugin()
{
    static const AceFormat format;
    // Both are built once, on the first call. The format is declared first, so it already exists
    // when kind is given it.
    static const ArchivePluginKind kind { ArchiveKind::kAce, "ACE:", "ACE", format, false };
    return kind;
}
