/*
 * Keeps one error code per thread and maps errno values onto KeErr codes. KeSetError stores a code
 * and returns 0, KeSetErrno translates an errno before storing it, and KeGetError reads what the
 * last setter on the same thread stored.
 */
#include "platform/KeError.h"

#include <cerrno>

namespace {
// thread_local, so a failure on one thread never overwrites the code another thread is about to
// read.
thread_local int t_error = 0;
}

int KeGetError() { return t_error; }

int KeSetError(int code)
{
    t_error = code;
    return 0;
}

int KeErrorFromErrno(int err, bool isDirectory, bool parentMissing)
{
    switch (err) {
    case 0: return KeErr::Success;
    // A missing directory on the way gives PathNotFound; a missing last component gives
    // FileNotFound.
    case ENOENT: return parentMissing ? KeErr::PathNotFound : KeErr::FileNotFound;
    case EACCES:
    case EPERM: return KeErr::AccessDenied;
    case EBADF: return KeErr::InvalidHandle;
    case ENOMEM: return KeErr::NotEnoughMemory;
    case EROFS: return KeErr::WriteProtected;
    case EIO: return KeErr::GeneralFailure;
    case EEXIST: return isDirectory ? KeErr::AlreadyExists : KeErr::FileExists;
    case EINVAL: return KeErr::InvalidParameter;
    case ENOSPC:
    case EFBIG: return KeErr::DiskFull;
    case ENOSYS: return KeErr::NotImplemented;
    case ENAMETOOLONG:
    case ELOOP: return KeErr::InvalidName;
    case ENOTEMPTY: return KeErr::DirNotEmpty;
    case EBUSY: return KeErr::Busy;
    case EXDEV: return KeErr::NotSameDevice;
    case EMFILE:
    case ENFILE: return KeErr::TooManyOpenFiles;
    default: return KeErr::NoInfo;
    }
}

// Returns 0 like KeSetError, so callers can return its result directly.
int KeSetErrno(int err) { return KeSetError(KeErrorFromErrno(err)); }
