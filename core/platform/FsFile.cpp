// Files: open with the system's mode bits, read, write, seek and close.
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/FsFd.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kCreationMask = 0x0F;

// open(2) flags for the creation value, or -1 for an unknown one.
int CreationFlags(uint32_t creation)
{
    switch (creation) {
    case kFsCreateNew: return O_CREAT | O_EXCL;
    case kFsCreateAlways: return O_CREAT | O_TRUNC;
    case kFsOpenAlways: return O_CREAT;
    case kFsOpenExisting: return 0;
    case kFsTruncateExisting: return O_TRUNC;
    default: return -1;
    }
}

int AccessFlags(uint32_t mode)
{
    bool read = (mode & kFsRead) != 0;
    bool write = (mode & kFsWrite) != 0;
    if (read && write)
        return O_RDWR;
    return write ? O_WRONLY : O_RDONLY;
}

// Only regular files carry data we may read or write: a FIFO would wait for
// a writer, a device has side effects, a directory is no file.
int RefusedType(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? KeErr::AccessDenied : FsErr::NotSupported;
}

// An existence test: O_PATH needs no permission on the file and opens
// anything without side effects.
int OpenForLooking(const char* path)
{
    int fd = open(path, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return FsFail(path, errno);
    FsSucceed();
    return fd;
}

int OpenForData(const char* path, int flags, uint32_t mode, uint32_t attributes)
{
    struct stat info { };
    if (stat(path, &info) == 0 && RefusedType(info.st_mode) != 0)
        return FsFailWith(RefusedType(info.st_mode));
    // Looked at again once open, as the path may have changed meanwhile;
    // O_NONBLOCK keeps a FIFO from making us wait until then, and regular
    // files ignore it.
    mode_t permissions = (attributes & kFsReadOnly) != 0 ? 0444 : 0666;
    FsFd fd(open(path, flags | O_NONBLOCK | O_CLOEXEC, permissions));
    if (!fd.IsOpen())
        return FsFail(path, errno);
    if (fstat(fd.Get(), &info) != 0)
        return FsFail(path, errno);
    if (int refused = RefusedType(info.st_mode))
        return FsFailWith(refused);
    fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    if ((mode & kFsNoBuffering) != 0)
        posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_NOREUSE);
    FsSucceed();
    return fd.Release();
}

} // namespace

int FsOpen(const char* path, uint32_t mode, uint32_t attributes)
{
    int creation = CreationFlags(mode & kCreationMask);
    if (path == nullptr || creation < 0)
        return FsFailWith(KeErr::InvalidParameter);
    bool looking = (mode & (kFsRead | kFsWrite)) == 0;
    if (looking && creation == 0)
        return OpenForLooking(path);
    return OpenForData(path, creation | AccessFlags(mode), mode, attributes);
}

int FsClose(int handle)
{
    if (handle < 0)
        return FsFailWith(KeErr::InvalidHandle);
    // The descriptor is gone even when close reports an error.
    return close(handle) == 0 || errno == EINTR ? FsSucceed() : FsFail(nullptr, errno);
}

int FsRead(int handle, void* buffer, int count)
{
    if (buffer == nullptr || count < 0)
        return FsFailWith(KeErr::InvalidParameter);
    ssize_t done;
    do {
        done = read(handle, buffer, static_cast<size_t>(count));
    } while (done < 0 && errno == EINTR);
    if (done < 0)
        return FsFail(nullptr, errno);
    FsSucceed();
    return static_cast<int>(done);
}

int FsWrite(int handle, const void* buffer, int count)
{
    if (buffer == nullptr || count < 0)
        return FsFailWith(KeErr::InvalidParameter);
    const char* data = static_cast<const char*>(buffer);
    int written = 0;
    while (written < count) {
        ssize_t done = write(handle, data + written, static_cast<size_t>(count - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            FsFailWith(done < 0 ? FsErrorFromErrno(nullptr, errno) : KeErr::DiskFull);
            return written > 0 ? written : -1;
        }
        written += static_cast<int>(done);
    }
    FsSucceed();
    return written;
}

int64_t FsSeek(int handle, int64_t distance, int origin)
{
    if (origin != kFsFromStart && origin != kFsFromEnd && origin != kFsFromCurrent)
        return FsFailWith(KeErr::InvalidParameter);
    int whence = origin == kFsFromStart ? SEEK_SET : origin == kFsFromEnd ? SEEK_END : SEEK_CUR;
    off_t position = lseek(handle, distance, whence);
    if (position < 0)
        return FsFail(nullptr, errno);
    FsSucceed();
    return position;
}

int64_t FsTell(int handle) { return FsSeek(handle, 0, kFsFromCurrent); }

int FsReadAt(int handle, int64_t offset, void* buffer, int count)
{
    if (buffer == nullptr || count < 0 || offset < 0)
        return FsFailWith(KeErr::InvalidParameter);
    char* data = static_cast<char*>(buffer);
    int done = 0;
    // Files under /proc hand out a page at a time: read on to the count.
    while (done < count) {
        ssize_t part = pread(handle, data + done, static_cast<size_t>(count - done), offset + done);
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0) {
            if (done > 0)
                break;
            return FsFail(nullptr, errno);
        }
        if (part == 0)
            break;
        done += static_cast<int>(part);
    }
    FsSucceed();
    return done;
}

int64_t FsGetSize(int handle)
{
    struct stat info { };
    if (fstat(handle, &info) != 0)
        return FsFail(nullptr, errno);
    FsSucceed();
    return info.st_size;
}
