// File-system services: listings, mount points and disk information, the
// current directory, directories, files, copying on a thread of its own,
// moving and the private temporary directory.
//
// Names are the bytes the file system holds, never converted, so names that
// are not valid UTF-8 work like any other. Every operation sets the calling
// thread's error code (0 on success) and reports failure through its result:
// -1, or null for pointers. Every function may be called from any thread;
// the only shared state is the process's current directory.
#pragma once

#include "vantor/Export.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

// Attribute bits, the same in FsEntry and in the plug-in records.
inline constexpr uint32_t kFsArchive = 0x01; // a regular file
inline constexpr uint32_t kFsNoAttr = 0x02; // filter bit only; never listed
inline constexpr uint32_t kFsDirectory = 0x04; // a directory, or a link to one
inline constexpr uint32_t kFsHidden = 0x08; // the name begins with "."
inline constexpr uint32_t kFsReadOnly = 0x10; // the owner's write bit is clear
inline constexpr uint32_t kFsSystem = 0x20; // a device, socket or FIFO
inline constexpr uint32_t kFsAllAttr = 0x7F;

// Bits of FsEntry::flags.
inline constexpr uint32_t kFsEntryLink = 0x01; // a symbolic link (attributes are its target's)

// One directory entry. A symbolic link shows what it leads to (a link to a
// directory is listed as a directory) and carries kFsEntryLink; a link that
// leads nowhere shows its own times and no attribute. Only regular files
// have a size. Times are seconds since 1970-01-01 UTC; the creation time is the birth
// time where the file system records one, else 0.
struct FsEntry {
    char* name;
    uint32_t flags;
    uint64_t size;
    uint32_t attributes;
    int64_t creationTime;
    int64_t modificationTime;
    int64_t accessTime;
};
static_assert(sizeof(FsEntry) == 56 && offsetof(FsEntry, size) == 16
    && offsetof(FsEntry, creationTime) == 32);

struct FsFindContext;

// A mount point and its file system. Cluster counts are in units of the
// cluster size, which is the file system's block size, doubled as often as
// needed for the counts to fit in 32 bits.
struct FsDiskInfo {
    char volumeLabel[512];
    char fileSystem[20];
    uint32_t clusterSize;
    uint32_t totalClusters;
    uint32_t freeClusters; // available to the caller
};

// Written by the copy thread, read by whoever watches it: both sides use
// atomic loads and stores on the fields (std::atomic_ref, __atomic_load_n).
struct FsCopyProgress {
    uint64_t bytesCopied;
    int32_t status; // -1 while running, then 0 or an error number
    uint32_t reserved;
};
static_assert(sizeof(FsCopyProgress) == 16 && alignof(FsCopyProgress) == 8);

struct KeThreadHandle;

// FsOpen modes: one creation value in the low four bits, plus access bits.
inline constexpr uint32_t kFsCreateNew = 1; // fails when the file exists
inline constexpr uint32_t kFsCreateAlways = 2; // creates or replaces
inline constexpr uint32_t kFsOpenAlways = 3; // opens, creating when missing
inline constexpr uint32_t kFsOpenExisting = 4; // fails when missing
inline constexpr uint32_t kFsTruncateExisting = 5;
inline constexpr uint32_t kFsRead = 0x10;
inline constexpr uint32_t kFsWrite = 0x20;
inline constexpr uint32_t kFsShareRead = 0x40; // sharing has no meaning here
inline constexpr uint32_t kFsShareWrite = 0x80;
inline constexpr uint32_t kFsNoBuffering = 0x100; // a hint not to keep the data cached

// FsSeek origins.
inline constexpr int kFsFromStart = 0;
inline constexpr int kFsFromEnd = 1;
inline constexpr int kFsFromCurrent = -1;

// FsCopy flags.
inline constexpr uint32_t kFsCopyKernel = 0x01; // the platform's copy: large kernel steps
inline constexpr uint32_t kFsCopyReplace = 0x02; // replace an existing destination
inline constexpr uint32_t kFsCopyResume = 0x04; // continue after the destination's last byte

VEXTERN_C
{
    // A listing of `directory` (the entries whose names match `mask`: "*" any
    // run of characters, "?" one character, the rest exactly) under an
    // attribute filter: the low 16 bits are the allowed attributes (an entry
    // with any other is skipped), the high 16 bits, when not 0, the required
    // ones (an entry needs one of them). 0x7F lists everything. The directory is
    // read by the first FsFind; null only for null arguments.
    VEXPORT FsFindContext* FsFindInit(const char* directory, const char* mask, uint32_t filter);
    // The next entries, at most `limit` (0: all), in the directory's own order;
    // "." never, ".." everywhere but in the root. The array and its names stay
    // valid until the next FsFind or FsFindClose. The listing ends with the
    // first call: the next one returns null. Null with count 0 when nothing
    // (more) was found (error 18) or the directory cannot be read.
    VEXPORT FsEntry* FsFind(FsFindContext * context, int limit, int* count);
    VEXPORT int FsFindClose(FsFindContext * context);

    // "/" and the mount points of real file systems, each ending in a zero
    // byte, the list ending with an empty one; released with FsFreeDrives.
    VEXPORT char* FsGetDrives();
    VEXPORT int FsFreeDrives(char* drives);
    // The file system that holds `path`: its type name, its label where
    // /dev/disk/by-label names it (else empty), and its size and free space.
    VEXPORT int FsGetDiskInfo(const char* path, FsDiskInfo* info);

    // The current directory into a buffer of `size` bytes; 0 or -1.
    VEXPORT int FsGetCwd(char* buffer, int size);
    VEXPORT int FsSetCwd(const char* path);

    // A new directory; kFsReadOnly in `attributes` clears its write bits (a
    // directory created when only that fails stays). 183 when it exists.
    VEXPORT int FsMkDir(const char* path, uint32_t attributes);
    // Removes an empty directory; 145 when it is not empty.
    VEXPORT int FsRmDir(const char* path);
    // Deletes a file, or a symbolic link itself (never what it leads to).
    VEXPORT int FsKill(const char* path);

    // A file descriptor, or -1. Only regular files open for reading or writing:
    // a directory fails with 5, a FIFO, socket or device with 50, without
    // waiting. With neither access bit the file is only looked for (an
    // existence test that needs no permission on the file itself). A new file
    // gets read and write bits for everyone the umask allows (no write bits with
    // kFsReadOnly in `attributes`).
    VEXPORT int FsOpen(const char* path, uint32_t mode, uint32_t attributes);
    VEXPORT int FsClose(int handle);
    // Bytes read, 0 at the end of the file, or -1.
    VEXPORT int FsRead(int handle, void* buffer, int count);
    // Bytes written: all of them, or fewer when writing failed on the way
    // (the error code then tells why), or -1 when nothing was written.
    VEXPORT int FsWrite(int handle, const void* buffer, int count);
    // The new position, or -1; `origin` is one of the kFsFrom values.
    VEXPORT int64_t FsSeek(int handle, int64_t distance, int origin);
    VEXPORT int64_t FsTell(int handle);

    // Copies one file on a thread of its own and returns that thread (wait for
    // it with KeWaitThread), or null when it could not be started (the status
    // then holds the error too). The progress record must stay valid until the
    // thread has been waited for. Without kFsCopyReplace or kFsCopyResume an
    // existing destination fails with 80 and is left untouched. A new
    // destination gets the source's permission bits and the owner's read and
    // write bits (the caller sets the exact ones afterwards). A symbolic link
    // is copied as a link; a FIFO, socket or device is never read (50). A file
    // cannot be copied onto itself (32). A watcher stops a running copy by
    // storing any value but -1 in the status: the copy ends after the block it
    // is writing, keeps what it wrote (a resume continues it) and leaves the
    // status as the watcher set it.
    VEXPORT KeThreadHandle* FsCopy(
        const char* source, const char* destination, FsCopyProgress* progress, uint32_t flags);
    // Renames within one file system and never replaces: an existing new name
    // fails with 80 (183 for a directory); another file system fails with 17,
    // so that the caller copies and deletes instead.
    VEXPORT int FsMove(const char* oldName, const char* newName);

    // The private temporary directory, created with mode 0700 when missing,
    // ending in "/": $XDG_RUNTIME_DIR/vantor/, else $TMPDIR/vantor-UID/ or
    // /tmp/vantor-UID/. A directory that is not ours alone (another owner, a
    // symbolic link, not a directory) is refused (error 5). -1 also when the
    // path and its zero byte do not fit in `size` bytes (error 111).
    VEXPORT int FsGetTempPath(char* buffer, int size);
}
