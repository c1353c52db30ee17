// Module 0: the local file system behind the plug-in interface. Its entry
// points are exported, so that plug-ins and panels can open private
// instances of it (with kOpQuiet, to work on local files without windows).
//
// An instance holds an absolute directory. Its listings carry, in each
// entry's reserved1 field, the FsEntry flags of the file services
// (kFsEntryLink for a symbolic link), so that module 0's own operations can
// tell a link from what it leads to.
#pragma once

#include "vantor/Export.h"
#include "vantor/Plugin.h"

#include <cstdint>

VEXTERN_C
{
    VEXPORT int FS_VInitialize(const PluginInitRecord* record, int zero);
    // Waits for running jobs (asking the user first when any run) and ends
    // them; the module answers no more questions afterwards.
    VEXPORT void FS_VTerminate(int zero);
    // `item` below 1: the process's current directory; else the mount point
    // with that 1-based number in the last drive list. Null only when the user
    // cancels.
    VEXPORT VInstance FS_VOpenPlugin(uint32_t flags, int item, VFilePanel* panel);
    VEXPORT int FS_VClosePlugin(VInstance instance);
    // A name, "..", a relative path or an absolute one. 0, or -1 when the user
    // cancelled or, with kOpQuiet, when the directory does not exist (the
    // instance then names it anyway).
    VEXPORT int FS_VSetDirectory(VInstance instance, const char* path, uint32_t flags);
    VEXPORT const char* FS_VGetDirectory(VInstance instance);
    // 0 and a listing (a directory that cannot be read lists only ".."), or -1.
    VEXPORT int FS_VFindFiles(VInstance instance, FileEntry * *entries, int* count, uint32_t flags);
    VEXPORT int FS_VFindClose(VInstance instance, FileEntry * entries, int count);
    // Makes the directory and any missing directory on its way. 0, or -1 when
    // the user cancelled or, with kOpQuiet, when it failed.
    VEXPORT int FS_VCreateDirectory(VInstance instance, const char* name, uint32_t flags);
    // Deletes the entries (named within the instance's directory), the last
    // first; always 0.
    VEXPORT int FS_VDeleteFiles(VInstance instance, FileEntry * entries, int count, uint32_t flags);
    // Copies (moves, with kOpMove) the entries of the instance's directory to
    // the destination the user confirmed: a directory, a new name or a name
    // mask, relative to the instance's directory. 0; -1 for a missing instance.
    VEXPORT int FS_VGetFiles(VInstance instance, FileEntry * entries, int count,
        const char* destination, uint32_t flags, uint64_t totalBytes);
    // Copies (moves) the files and trees the entries name by full paths into
    // the instance's directory. 0; -1 for a missing instance.
    VEXPORT int FS_VPutFiles(
        VInstance instance, FileEntry * entries, int count, uint32_t flags, uint64_t totalBytes);
    // One item per mount point, "~N mount-point fs-type\tlabel" (hot keys N
    // 1-9, then A-Z), whose code is its 1-based place in the list. The items
    // stay valid until the next call or the module's end. Returns the number
    // of items.
    VEXPORT int FS_VCreateDiskMenu(ResMenuItem * *items);
}
