// Making and removing directories, deleting and renaming.
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameFile(const char* first, const char* second)
{
    struct stat a {
    }, b {};
    return lstat(first, &a) == 0 && lstat(second, &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// For file systems that cannot be told not to replace: look first. Another
// process may still create the new name in between; nothing better exists
// there.
int RenameAfterLooking(const char* oldName, const char* newName)
{
    struct stat info { };
    if (lstat(newName, &info) == 0)
        return FsFail(newName, EEXIST);
    return rename(oldName, newName) == 0 ? FsSucceed() : FsFail(newName, errno);
}

} // namespace

int FsMkDir(const char* path, uint32_t attributes)
{
    if (path == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    if (mkdir(path, 0777) != 0)
        return FsFail(path, errno);
    if ((attributes & kFsReadOnly) != 0)
        return FsSetAttrTime(path, kFsReadOnly, 0, 0, 0);
    return FsSucceed();
}

int FsRmDir(const char* path)
{
    if (path == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    if (rmdir(path) == 0)
        return FsSucceed();
    // Some file systems say EEXIST where most say ENOTEMPTY.
    return errno == EEXIST ? FsFailWith(KeErr::DirNotEmpty) : FsFail(path, errno);
}

int FsKill(const char* path)
{
    if (path == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    return unlink(path) == 0 ? FsSucceed() : FsFail(path, errno);
}

int FsMove(const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    if (renameat2(AT_FDCWD, oldName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0)
        return FsSucceed();
    int error = errno;
    // A new name that is the same file (another spelling on a file system
    // that ignores case) is a rename, not a replacement.
    if (error == EEXIST && SameFile(oldName, newName))
        return rename(oldName, newName) == 0 ? FsSucceed() : FsFail(newName, errno);
    if (error == EINVAL || error == ENOSYS)
        return RenameAfterLooking(oldName, newName);
    // ENOENT: the old name is missing, or the new one's directory.
    struct stat info { };
    return FsFail(error == ENOENT && lstat(oldName, &info) != 0 ? oldName : newName, error);
}

int FsReplace(const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    struct stat info { };
    if (lstat(newName, &info) == 0 && S_ISDIR(info.st_mode))
        return FsFail(newName, EEXIST);
    return rename(oldName, newName) == 0 ? FsSucceed() : FsFail(newName, errno);
}
