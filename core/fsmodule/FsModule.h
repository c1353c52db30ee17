// Module 0: the local file system behind the plug-in interface. Its entry
// points are exported, so that plug-ins and panels can open private
// instances of it.
#pragma once

#include "vantor/Export.h"
#include "vantor/Plugin.h"

VEXTERN_C {
VEXPORT int FS_VInitialize(const PluginInitRecord* record, int zero);
VEXPORT void FS_VTerminate(int zero);
}
