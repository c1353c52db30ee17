// arc_rar: RAR archives.
#include "ArchivePlugin.h"
#include "RarFormat.h"

// Built once on the first call; every later call returns that same kind.
const ArchivePluginKind& ThisPlugin()
{
    static const RarFormat format;
    static const ArchivePluginKind kind { ArchiveKind::kRar, "RAR:", "RAR", format, true };
    return kind;
}
