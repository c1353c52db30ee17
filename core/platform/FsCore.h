// The file services only the core itself calls: attributes and times,
// waiting for a copy, replacing renames, telling and reading links.
#pragma once

#include "vantor/Fs.h"

#include <atomic>
#include <dirent.h>
#include <memory>
#include <string>

struct stat;

// The progress fields as the copy thread and its watcher share them.
inline std::atomic_ref<int32_t> FsCopyStatus(FsCopyProgress& progress)
{
    return std::atomic_ref<int32_t>(progress.status);
}
inline std::atomic_ref<uint64_t> FsCopyBytes(FsCopyProgress& progress)
{
    return std::atomic_ref<uint64_t>(progress.bytesCopied);
}

// Sets kFsReadOnly (clears every write bit) or not (sets the owner's), and
// the access and modification times in seconds; creation times cannot be
// set and are ignored, and a time of 0 leaves that time as it is. The times
// of a symbolic link are its own and its permissions are left alone.
int FsSetAttrTime(const char* path, uint32_t attributes, int64_t creationTime,
    int64_t modificationTime, int64_t accessTime);
// The same with nanosecond times (null: leave that time as it is).
int FsSetAttrTimeNs(const char* path, uint32_t attributes, const timespec* modificationTime,
    const timespec* accessTime);
// Gives `target` the permission bits (not set-user or set-group) and the
// nanosecond access and modification times that `source` tells of a file,
// not through a final symbolic link (a link keeps its bits).
int FsCopyAttrTime(const struct stat& source, const char* target);
// The same for the open regular file `fd`.
int FsCopyAttrTimeFd(const struct stat& source, int fd);
// Waits until the copy that writes `progress` has ended, at most `ms`
// milliseconds: 1 when it has (its status is no longer -1), else 0.
int FsWaitCopy(FsCopyProgress* progress, uint32_t ms);
// Renames within one file system like FsMove, but replaces what has the new
// name unless that is a directory (183): the new name never stops naming a
// file on the way. 17 on another file system.
int FsReplace(const char* oldName, const char* newName);
// Reads up to `count` bytes at `offset` without moving the file's position,
// so that two threads may read one handle: the bytes read (fewer only at
// the end of the file), or -1.
int FsReadAt(int handle, int64_t offset, void* buffer, int count);
// The size the file system reports for an open file (0 for most files under
// /proc, whatever they hold), or -1.
int64_t FsGetSize(int handle);
// 1 when `path` itself is a symbolic link, 0 when it is something else, -1
// when it cannot be looked at.
int FsIsLink(const char* path);
// What the symbolic link `path` holds, into `buffer` of `size` bytes with a
// zero byte after it: its length, or -1 when `path` is no link, cannot be
// read, or its text does not fit (error 123).
int FsReadLink(const char* path, char* buffer, int size);

// What a listing makes of the entry `name` of the directory open as `dirFd`
// (looked at through a link; a link that leads nowhere keeps its own
// information; readdir's `type` alone when it cannot be looked at): its
// flags, size, attributes and times, without the name. False when the
// entry has gone meanwhile.
bool FsLookAt(int dirFd, const char* name, unsigned char type, FsEntry& entry);
// The directory open as `dirFd` is the root: its ".." is itself.
bool FsIsRoot(int dirFd);

struct FsDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using FsDirPtr = std::unique_ptr<DIR, FsDirCloser>;
// Opens a directory for reading ("" is the current one); null with the
// error set when it cannot be.
FsDirPtr FsOpenDir(const std::string& directory);
