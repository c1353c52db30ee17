// arc_zip: ZIP archives.
#include "ArchivePlugin.h"
#include "ZipFormat.h"

// Both statics are built once, so all callers share one kind.
const ArchivePluginKind& ThisPlugin()
{
    static const ZipFormat format;
    static const ArchivePluginKind kind { ArchiveKind::kZip, "ZIP:", "ZIP", format, false };
    return kind;
}
