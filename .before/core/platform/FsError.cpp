/*
 * Turns errno into the thread's error codes. The path is used to refine ENOENT (is the parent
 * missing too?) and EEXIST (is the name a real directory?). Helpers set the code and return -1 for
 * failure or 0 for success.
 */
#include "platform/FsError.h"

#include "platform/KeError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

bool ParentMissing(const char* path)
{
    std::string parent = path;
    // Trailing slashes are skipped first, so "/a/b/" has the parent "/a" and "/x" has "/". A name
    // with no slash, or only slashes, counts as having its parent.
    size_t slash = parent.find_last_not_of('/');
    slash = slash == std::string::npos ? slash : parent.rfind('/', slash);
    if (slash == std::string::npos)
        return false; // the current directory, which exists
    parent.resize(slash == 0 ? 1 : slash);
    struct stat info { };
    return stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

// The name itself, not what a link there leads to.
bool IsDirectory(const char* path)
{
    struct stat info { };
    return lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int FsErrorFromErrno(const char* path, int err)
{
    switch (err) {
    case ENOTDIR: return KeErr::PathNotFound;
    case EISDIR: return KeErr::AccessDenied;
    case ETXTBSY: return FsErr::SharingViolation;
    case ENOENT: return KeErrorFromErrno(err, false, path != nullptr && ParentMissing(path));
    case EEXIST: return KeErrorFromErrno(err, path != nullptr && IsDirectory(path));
    default: return KeErrorFromErrno(err);
    }
}

int FsFail(const char* path, int err) { return FsFailWith(FsErrorFromErrno(path, err)); }

int FsFailWith(int code)
{
    KeSetError(code);
    return -1;
}

int FsSucceed() { return KeSetError(0); }
