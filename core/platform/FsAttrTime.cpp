// Attributes and times of an existing file: the read-only attribute is the
// write bits, the times are set to the nanosecond, and a symbolic link keeps
// its permissions (they belong to what it leads to).
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Cleared from every class, not just the owner, when the read-only attribute is asked for.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// Permission bits and the sticky bit only: set-user-ID and set-group-ID are never carried over to
// the target.
constexpr mode_t kCopiedBits = S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX;

// Read-only clears all three write bits; otherwise the owner's write bit is added only if missing.
// For example, 0664 with kFsReadOnly becomes 0444, and 0444 without it becomes 0644.
mode_t ModeFor(mode_t mode, uint32_t attributes)
{
    if ((attributes & kFsReadOnly) != 0)
        return mode & ~kWriteBits;
    return (mode & S_IWUSR) != 0 ? mode : mode | S_IWUSR;
}

int SetMode(const char* path, const struct stat& info, mode_t mode)
{
    // chmod would follow a link to what it leads to, so links are skipped; an unchanged mode costs
    // no call.
    if (S_ISLNK(info.st_mode) || (info.st_mode & 07777) == (mode & 07777))
        return 0;
    return chmod(path, mode & 07777) == 0 ? 0 : FsFail(path, errno);
}

int SetTimes(const char* path, const timespec* modification, const timespec* access)
{
    if (modification == nullptr && access == nullptr)
        return 0;
    // UTIME_OMIT leaves a time untouched, so a null pointer keeps that time as it is; slot 0 is
    // access and slot 1 modification.
    timespec times[2] = { { 0, UTIME_OMIT }, { 0, UTIME_OMIT } };
    if (access != nullptr)
        times[0] = *access;
    if (modification != nullptr)
        times[1] = *modification;
    return utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : FsFail(path, errno);
}

} // namespace

int FsSetAttrTime(const char* path, uint32_t attributes, int64_t creationTime,
    int64_t modificationTime, int64_t accessTime)
{
    (void)creationTime; // Linux keeps a birth time that nobody may set
    // Whole seconds with zero nanoseconds; a time of 0 becomes a null pointer, which leaves that
    // time unchanged.
    timespec modification { modificationTime, 0 };
    timespec access { accessTime, 0 };
    return FsSetAttrTimeNs(path, attributes, modificationTime != 0 ? &modification : nullptr,
        accessTime != 0 ? &access : nullptr);
}

int FsSetAttrTimeNs(const char* path, uint32_t attributes, const timespec* modificationTime,
    const timespec* accessTime)
{
    if (path == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    struct stat info { };
    // lstat, so a link describes itself and SetMode can skip it.
    if (lstat(path, &info) != 0)
        return FsFail(path, errno);
    if (SetMode(path, info, ModeFor(info.st_mode, attributes)) != 0)
        return -1;
    return SetTimes(path, modificationTime, accessTime) == 0 ? FsSucceed() : -1;
}

int FsCopyAttrTime(const struct stat& source, const char* target)
{
    if (target == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    struct stat to { };
    if (lstat(target, &to) != 0)
        return FsFail(target, errno);
    // A link source copies no permissions; SetMode also skips a target that is itself a link.
    if (!S_ISLNK(source.st_mode) && SetMode(target, to, source.st_mode & kCopiedBits) != 0)
        return -1;
    return SetTimes(target, &source.st_mtim, &source.st_atim) == 0 ? FsSucceed() : -1;
}

int FsCopyAttrTimeFd(const struct stat& source, int fd)
{
    // futimens takes access first, then modification.
    timespec times[2] = { source.st_atim, source.st_mtim };
    if (fchmod(fd, source.st_mode & kCopiedBits) != 0 || futimens(fd, times) != 0)
        return FsFail(nullptr, errno);
    return FsSucceed();
}

int FsIsLink(const char* path)
{
    struct stat info { };
    if (path == nullptr || lstat(path, &info) != 0)
        return path == nullptr ? FsFailWith(KeErr::InvalidParameter) : FsFail(path, errno);
    FsSucceed();
    // The answer is the return value; FsSucceed only settles the error state.
    return S_ISLNK(info.st_mode) ? 1 : 0;
}

int FsReadLink(const char* path, char* buffer, int size)
{
    if (path == nullptr || buffer == nullptr || size < 1)
        return FsFailWith(KeErr::InvalidParameter);
    ssize_t length = readlink(path, buffer, static_cast<size_t>(size));
    if (length < 0)
        return FsFail(path, errno);
    // readlink writes no terminating zero and stops at `size` bytes, so a length that fills the
    // buffer may be cut short and is refused rather than returned partly.
    if (length >= size)
        return FsFailWith(KeErr::InvalidName);
    buffer[length] = '\0';
    FsSucceed();
    return static_cast<int>(length);
}
