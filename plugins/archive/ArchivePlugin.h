// The entry points every archive plug-in exports; each library supplies
// only what makes it differ (ThisPlugin).
#pragma once

#include "ArchiveInstance.h"

// Defined once per library.
const ArchivePluginKind& ThisPlugin();
