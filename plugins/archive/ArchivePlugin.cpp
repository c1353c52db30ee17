/*
 * Connects the host's exported C entry points to an ArchiveInstance kept behind the opaque
 * VInstance handle. VOpenFile creates an instance only when the file opens and this library's
 * format recognises it, and returns null otherwise. VClosePlugin deletes the instance, so every
 * other call needs a handle that VOpenFile returned and that is not yet closed. VFindClose
 * releases the listing with free, so FindFiles must allocate the array and its strings with C
 * allocation.
 */
#include "ArchivePlugin.h"

#include "ArchiveHost.h"
#include "FileSource.h"

#include <cstdlib>

namespace {

// Casts the opaque handle back without any check; it is only valid for a handle that VOpenFile
// returned.
ArchiveInstance& Of(VInstance instance) { return *static_cast<ArchiveInstance*>(instance); }

} // namespace

VEXTERN_C
{
    // Keeps the library handle for the plug-in's own texts.
    VEXPORT int VInitialize(const PluginInitRecord* record, int)
    {
        SetPluginLibrary(record->library);
        return 0;
    }

    VEXPORT VInstance VOpenFile(int, const char* path, VFilePanel* panel)
    {
        FileSource source(path);
        // Recognise is only consulted once the file has actually opened.
        if (!source.IsOpen() || !ThisPlugin().format.Recognise(source))
            return nullptr;
        return new ArchiveInstance(ThisPlugin(), path, panel);
    }

    VEXPORT int VClosePlugin(VInstance instance)
    {
        delete &Of(instance);
        return 0;
    }

    VEXPORT int VSetDirectory(VInstance instance, const char* path, uint32_t)
    {
        return Of(instance).SetDirectory(path);
    }

    VEXPORT const char* VGetDirectory(VInstance instance) { return Of(instance).Directory(); }

    VEXPORT const char* VGetTitle(VInstance instance) { return Of(instance).Title(); }

    VEXPORT int VFindFiles(VInstance instance, FileEntry * *entries, int* count, uint32_t)
    {
        return Of(instance).FindFiles(entries, count);
    }

    VEXPORT int VFindClose(VInstance, FileEntry * entries, int count)
    {
        // Each entry's three strings are released first, then the array itself.
        for (int i = 0; i < count; ++i) {
            free(entries[i].name);
            free(entries[i].description);
            free(entries[i].secondText);
        }
        free(entries);
        return 0;
    }

    VEXPORT int VGetFiles(VInstance instance, FileEntry * entries, int count,
        const char* destination, uint32_t flags, uint64_t)
    {
        return Of(instance).GetFiles(entries, count, destination, flags);
    }

    VEXPORT int VPutFiles(
        VInstance instance, FileEntry * entries, int count, uint32_t flags, uint64_t)
    {
        return Of(instance).PutFiles(entries, count, flags);
    }

    VEXPORT int VDeleteFiles(VInstance instance, FileEntry * entries, int count, uint32_t)
    {
        return Of(instance).DeleteFiles(entries, count);
    }
}
