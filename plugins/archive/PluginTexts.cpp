// The archive plug-ins' own texts, read through the language services like
// a language file's.
#include "vantor/Export.h"

// Messages are looked up by their numbers. Each %s takes one string argument in order, so 11 gets
// a program name and then its exit status already formatted as text. The raw string keeps the
// quotes and \n sequences as written, for the resource reader to interpret.
VEXTERN_C VEXPORT const char VResources[] = R"(
strings
    1   "English"
    10  "The program \"%s\" is needed for this and is not installed.\nIt comes with the Debian package \"%s\"."
    11  "\"%s\" failed (exit status %s).\nThe archive and the destination are left as they were."
    12  "These members were not extracted, because their names lead out of the destination:\n%s"
    13  "The headers of this archive are encrypted: its members cannot be listed without the password."
    14  "This archive is damaged: only the members before the damage are listed."
    15  "There is no program to change %s archives: they can only be extracted."
    16  "These links were not extracted, because they lead out of the destination:\n%s"
    17  "No temporary directory could be made in %s."
    18  "\"%s\" ended without extracting these members:\n%s"
end
)";
