// Making directories: the one named and every missing directory on its
// way, so that "a/b/c" works in one go.
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsPath.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

#include <string>
#include <sys/stat.h>

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A directory on the way below `base` may exist already (also as a link to
// one); the last one must be new. `base` itself must be there: a panel
// whose directory was removed from outside does not bring it back.
int MakeDirectories(const std::string& base, const std::string& path)
{
    if (!IsDirectory(base))
        return FsFailWith(KeErr::PathNotFound);
    for (size_t slash = path.find('/', base.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string step = path.substr(0, slash);
        if (step.back() == '/' || FsMkDir(step.c_str(), 0) == 0)
            continue;
        int code = KeGetError();
        if ((code != KeErr::AlreadyExists && code != KeErr::FileExists) || !IsDirectory(step))
            return -1;
    }
    return FsMkDir(path.c_str(), 0);
}

} // namespace

int FS_VCreateDirectory(VInstance handle, const char* name, uint32_t flags)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr || name == nullptr)
        return -1;
    if (*name == '\0')
        return 0;
    std::string base = *name == '/' ? "/" : instance->directory;
    std::string path = FsPath::Join(instance->directory, name);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    while (MakeDirectories(base, path) != 0) {
        if (flags & kOpQuiet)
            return -1;
        FsBox box = FsErrorBox(path, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        if (FsShowBox(box) != VMsgBox::kRetry)
            return -1;
    }
    return 0;
}
