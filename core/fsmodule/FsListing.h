// Module 0's own listing of a directory: one small record per entry, which
// the panels hold for module 0 instead of the plug-in interface's FileEntry
// (less than half its size, which is most of what a million-entry listing
// costs). FS_VFindFiles gives FileEntry records made from the same listing.
#pragma once

#include "vantor/Plugin.h"

#include <cstdint>

struct FsListEntry {
    char* name; // within the listing's block
    uint64_t size;
    int64_t creationTime;
    int64_t modificationTime;
    int64_t accessTime;
    uint32_t attributes;
    uint16_t flags; // the file services' FsEntry flags (kFsEntryLink)
    uint16_t panelFlags; // the panel's own bits; 0 as listed
};
static_assert(sizeof(FsListEntry) == 48);

// 0 and the entries of the instance's directory in one block (the records,
// then the names), to be given to FsListClose; a directory that cannot be
// read lists only "..", after asking whether to retry unless `flags` has
// kOpQuiet. -1 for a missing instance.
int FsListFiles(VInstance instance, FsListEntry** entries, int* count, uint32_t flags);
void FsListClose(FsListEntry* entries);

// The plug-in interface's record of a listed entry; its name is the
// entry's own, and it is valid as long as the listing's block.
FileEntry FsMakeFileEntry(const FsListEntry& entry);
