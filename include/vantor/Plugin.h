// The interface between the core and its modules: the records that cross it,
// the entry points a plug-in may export (each optional, found by name), the
// registry that loads the plug-ins, and what a plug-in may ask of the panel
// that shows it.
//
// A plug-in is a shared object in the program's Plugins directory (or below
// it) whose name holds ".so". It exports, with extern "C" and VEXPORT, the
// entry points it implements under the names given with their types below.
// Records passed into a module live only for the call; memory a module
// hands out (listings, menus, texts) is released by the same module.
#pragma once

#include "vantor/Export.h"
#include "vantor/Kernel.h"
#include "vantor/KeyEvent.h"
#include "vantor/Res.h"

#include <cstddef>
#include <cstdint>

class VFilePanel;

// What VOpenPlugin and VOpenFile return; null means no instance. A module
// without VOpenPlugin that is chosen from a menu runs with the value 1.
typedef void* VInstance;

// Given to VInitialize. The record and the name live only for the call.
struct PluginInitRecord {
    int32_t size; // sizeof(PluginInitRecord)
    const char* name; // the library's full path; "INTERNAL" for module 0
    int32_t moduleIndex; // the index the module gets in the module table
    KeHandle library; // from KeLoadDll; 0 for module 0
};

// Attribute bits of FileEntry::attributes (the file services use the same).
inline constexpr uint32_t kFileArchive = 0x01;
inline constexpr uint32_t kFileCompressed = 0x02;
inline constexpr uint32_t kFileDirectory = 0x04;
inline constexpr uint32_t kFileHidden = 0x08;
inline constexpr uint32_t kFileReadOnly = 0x10;
inline constexpr uint32_t kFileSystem = 0x20;
inline constexpr uint32_t kFileEncrypted = 0x40;

// FileEntry::panelFlags: the panel's own bits; a module writes 0.
inline constexpr uint32_t kFileSelected = 0x01;

// One file or directory as a module lists it. The module allocates the
// texts and the extra block and frees them in its own VFindClose; the core
// never reads the extra fields. Times are seconds since 1970-01-01 UTC, 0
// where unknown. A directory with size 0 is shown as a directory; the panel
// may write a computed size into it.
struct FileEntry {
    int32_t size; // sizeof(FileEntry)
    uint32_t reserved1; // the module's; the core never touches it
    char* name; // the bare name within the directory; ".." leads up
    uint32_t reserved2;
    uint32_t sizeLow;
    uint32_t sizeHigh;
    uint32_t attributes;
    int64_t creationTime;
    int64_t modificationTime;
    int64_t accessTime;
    uint32_t panelFlags;
    uint32_t reserved3;
    uint32_t packedLow; // compressed size inside an archive; 0 for local files
    uint32_t packedHigh;
    char* description; // "" when there is none
    char* secondText; // "" when there is none
    int32_t extraCount; // number of extra strings, usually 0
    void* extraBlock;
    uint32_t reserved4;
    char** extraStrings;

    uint64_t FileSize() const { return (uint64_t { sizeHigh } << 32) | sizeLow; }
    void SetFileSize(uint64_t bytes)
    {
        sizeLow = static_cast<uint32_t>(bytes);
        sizeHigh = static_cast<uint32_t>(bytes >> 32);
    }
    uint64_t PackedSize() const { return (uint64_t { packedHigh } << 32) | packedLow; }
    void SetPackedSize(uint64_t bytes)
    {
        packedLow = static_cast<uint32_t>(bytes);
        packedHigh = static_cast<uint32_t>(bytes >> 32);
    }
};

// Operation flags (the 32-bit flags argument); each bit has one meaning.
// Other modules ignore the bits they do not know.
inline constexpr uint32_t kOpQuiet = 0x04; // no questions, windows or messages
inline constexpr uint32_t kOpDeleteReadOnly = 0x08; // VDeleteFiles: without asking
inline constexpr uint32_t kOpDeleteNonEmpty = 0x10; // VDeleteFiles: without asking
inline constexpr uint32_t kOpMove = 0x20; // VGetFiles/VPutFiles
inline constexpr uint32_t kOpFromCommandsMenu = 0x40; // VOpenPlugin
// The high byte is module 0's own: the answers that hold for every further
// entry of a running job, and how it copies. Callers never set them.
inline constexpr uint32_t kOpKeepReadOnly = 0x02000000; // copy: Skip all for read-only targets
inline constexpr uint32_t kOpReplaceReadOnly = 0x04000000; // copy: All for read-only targets
inline constexpr uint32_t kOpReplaceAll = 0x08000000; // copy: All, replace every target
inline constexpr uint32_t kOpSkipExisting = 0x10000000; // copy: Skip all, keep every target
inline constexpr uint32_t kOpApiCopy = 0x20000000; // copy: let the kernel copy
inline constexpr uint32_t kOpSkipNonEmpty = 0x40000000; // delete: Skip all non-empty directories
inline constexpr uint32_t kOpSkipReadOnly = 0x80000000; // delete: Skip all read-only files
static_assert((kOpQuiet ^ kOpDeleteReadOnly ^ kOpDeleteNonEmpty ^ kOpMove ^ kOpFromCommandsMenu
                  ^ kOpKeepReadOnly ^ kOpReplaceReadOnly ^ kOpReplaceAll ^ kOpSkipExisting
                  ^ kOpApiCopy ^ kOpSkipNonEmpty ^ kOpSkipReadOnly)
        == (kOpQuiet | kOpDeleteReadOnly | kOpDeleteNonEmpty | kOpMove | kOpFromCommandsMenu
            | kOpKeepReadOnly | kOpReplaceReadOnly | kOpReplaceAll | kOpSkipExisting | kOpApiCopy
            | kOpSkipNonEmpty | kOpSkipReadOnly),
    "every operation flag has a bit of its own");

// The entry points, by the names a plug-in exports. Integers are 32-bit,
// strings zero-terminated; "entries" are arrays of FileEntry.
VEXTERN_C
{
    // 0 accepts; any other value refuses (the registry prints it and unloads).
    typedef int (*VInitializeFn)(const PluginInitRecord* record, int zero);
    typedef void (*VTerminateFn)(int zero);
    // `item` is the low 16 bits of the chosen menu item's code.
    typedef VInstance (*VOpenPluginFn)(uint32_t flags, int item, VFilePanel* panel);
    typedef int (*VClosePluginFn)(VInstance instance);
    // `path`: a listed name, "..", or a path beginning with "/". 0 on success.
    typedef int (*VSetDirectoryFn)(VInstance instance, const char* path, uint32_t flags);
    // Bit 0: the instance shows a real local directory.
    typedef int (*VGetFlagsFn)(VInstance instance);
    // Owned by the instance, valid until its next call.
    typedef const char* (*VGetDirectoryFn)(VInstance instance);
    // 0 and an array (possibly empty) allocated by the module; non-zero: failed.
    typedef int (*VFindFilesFn)(
        VInstance instance, FileEntry * *entries, int* count, uint32_t flags);
    typedef int (*VFindCloseFn)(VInstance instance, FileEntry * entries, int count);
    typedef int (*VCreateDirectoryFn)(VInstance instance, const char* name, uint32_t flags);
    typedef int (*VDeleteFilesFn)(
        VInstance instance, FileEntry * entries, int count, uint32_t flags);
    // `totalBytes`: what the entries hold together, 0 when not known.
    typedef int (*VGetFilesFn)(VInstance instance, FileEntry * entries, int count,
        const char* destination, uint32_t flags, uint64_t totalBytes);
    // The entries' names are full paths of local files.
    typedef int (*VPutFilesFn)(
        VInstance instance, FileEntry * entries, int count, uint32_t flags, uint64_t totalBytes);
    // The number of items; the array stays the module's until its next call.
    typedef int (*VCreateDiskMenuFn)(ResMenuItem * *items);
    // Negative, 0 or positive; `mode` is the sort mode 1-9.
    typedef int (*VCompareFn)(const FileEntry* first, const FileEntry* second, int mode);
    // 0: the module took the key; non-zero: the panel handles it.
    typedef int (*VProcessInputFn)(VInstance instance, const KeyEvent* key);
    typedef int (*VSaverLoadFn)();
    typedef int (*VSaverUnloadFn)();
    typedef int (*VSaverStepFn)();
    // Stores seven labels: plain, Shift, Alt, Ctrl, Alt+Shift, Ctrl+Shift,
    // Ctrl+Alt; the texts stay the module's.
    typedef int (*VGetKeyBarFn)(VInstance instance, const char* labels[7]);
    // Null: not this module's kind of file.
    typedef VInstance (*VOpenFileFn)(int zero, const char* path, VFilePanel* panel);
    typedef const char* (*VGetTitleFn)(VInstance instance);
    typedef int (*VCreateCommandsMenuFn)(ResMenuItem * *items, VFilePanel * panel);
}

// A module in the module table: its library and its entry points, null
// where it exports none.
struct PluginRecord {
    KeHandle library; // 0 for module 0
    VInitializeFn VInitialize;
    VTerminateFn VTerminate;
    VOpenPluginFn VOpenPlugin;
    VClosePluginFn VClosePlugin;
    VSetDirectoryFn VSetDirectory;
    VGetFlagsFn VGetFlags;
    VGetDirectoryFn VGetDirectory;
    VFindFilesFn VFindFiles;
    VFindCloseFn VFindClose;
    VCreateDirectoryFn VCreateDirectory;
    VDeleteFilesFn VDeleteFiles;
    VGetFilesFn VGetFiles;
    VPutFilesFn VPutFiles;
    VCreateDiskMenuFn VCreateDiskMenu;
    VCompareFn VCompare;
    VProcessInputFn VProcessInput;
    VSaverLoadFn VSaverLoad;
    VSaverUnloadFn VSaverUnload;
    VSaverStepFn VSaverStep;
    VGetKeyBarFn VGetKeyBar;
    VOpenFileFn VOpenFile;
    VGetTitleFn VGetTitle;
    VCreateCommandsMenuFn VCreateCommandsMenu;
};

// The records cross between separately built libraries: their layout on
// 64-bit Linux is fixed.
#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(PluginInitRecord) == 32 && offsetof(PluginInitRecord, name) == 8
    && offsetof(PluginInitRecord, moduleIndex) == 16 && offsetof(PluginInitRecord, library) == 24);
static_assert(sizeof(FileEntry) == 120 && offsetof(FileEntry, name) == 8
    && offsetof(FileEntry, sizeLow) == 20 && offsetof(FileEntry, attributes) == 28
    && offsetof(FileEntry, creationTime) == 32 && offsetof(FileEntry, panelFlags) == 56
    && offsetof(FileEntry, packedLow) == 64 && offsetof(FileEntry, description) == 72
    && offsetof(FileEntry, extraCount) == 88 && offsetof(FileEntry, extraBlock) == 96
    && offsetof(FileEntry, reserved4) == 104 && offsetof(FileEntry, extraStrings) == 112);
static_assert(sizeof(PluginRecord) == 24 * sizeof(void*)
    && offsetof(PluginRecord, VCreateCommandsMenu) == 23 * sizeof(void*));
#endif

VEXTERN_C
{
    // Loads module 0 (when the table is empty) and every plug-in found in
    // `directory` and below it, printing a line for each unless `quiet`. 0; -1
    // only when module 0 refuses to start.
    VEXPORT int PluginsLoad(const char* directory, int quiet);
    // Terminates and unloads every module, the last first; 0.
    VEXPORT int PluginsFree();
    // Copies module `index`'s record; -1 (and the record untouched) when there
    // is no such module. Modules are numbered from 0 without gaps.
    VEXPORT int PluginGet(int index, PluginRecord* record);

    // What a plug-in may ask of the panel it was given (implemented by the
    // panels). The panel's entries and its module are read-only to plug-ins.
    VEXPORT int VPanelEntryCount(const VFilePanel* panel);
    // The listed entries in display order.
    VEXPORT FileEntry* const* VPanelEntries(const VFilePanel* panel);
    // The index of the cursor's entry (VTablePanel::GetCurPos).
    VEXPORT int VPanelCurPos(const VFilePanel* panel);
    // The current directory of the panel's instance, "" when there is none
    // (VFilePanel::GetDirectory).
    VEXPORT const char* VPanelDirectory(const VFilePanel* panel);
    // Leaves the current plug-in level (VFilePanel::ClosePlugin).
    VEXPORT int VPanelClosePlugin(VFilePanel * panel);
    // The VGetFlags entry point of the panel's current module, and its instance.
    VEXPORT VGetFlagsFn VPanelModuleFlags(const VFilePanel* panel);
    VEXPORT VInstance VPanelInstance(const VFilePanel* panel);
    // Sends a command (the numbers the menus send, such as 1051, Reread) to
    // the panel, or to the other panel beside it, whatever that shows; the
    // panel's answer, or -1 when there is no such panel.
    VEXPORT int VPanelCommand(VFilePanel * panel, int code);
    VEXPORT int VPanelPartnerCommand(VFilePanel * panel, int code);
}
