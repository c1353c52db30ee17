// Module 0's start and end, and its record in the module table.
#include "fsmodule/FsModule.h"

#include "host/Plugins.h"

int FS_VInitialize(const PluginInitRecord*, int) { return 0; }

void FS_VTerminate(int) { }

const PluginRecord* FsModuleRecord()
{
    static const PluginRecord record = [] {
        PluginRecord internal{};
        internal.VInitialize = FS_VInitialize;
        internal.VTerminate = FS_VTerminate;
        return internal;
    }();
    return &record;
}
