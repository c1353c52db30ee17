// arc_arj: ARJ archives.
#include "ArchivePlugin.h"
#include "ArjFormat.h"

const ArchivePluginKind& ThisPlugin()
{
    static const ArjFormat format;
    // The final false says the archiver cannot add into a subdirectory of the archive.
    static const ArchivePluginKind kind { ArchiveKind::kArj, "ARJ:", "ARJ", format, false };
    return kind;
}
