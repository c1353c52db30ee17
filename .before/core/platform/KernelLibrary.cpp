// Shared libraries: plug-ins and the resources they carry.
#include "platform/KeError.h"
#include "vantor/Kernel.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kErrorBadFormat = 11;

void* ToLibrary(KeHandle handle)
{
    return handle == KeInvalid || handle == 0 ? nullptr : reinterpret_cast<void*>(handle);
}

bool ParentMissing(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    struct stat info { };
    return stat(path.substr(0, slash).c_str(), &info) != 0;
}

// Why dlopen refused `path`: the file is missing or unreadable, else it is
// not a library this process can load. A bare name was searched for and not
// found.
int LoadError(const char* path)
{
    std::string name = path;
    if (name.find('/') == std::string::npos)
        return KeErr::FileNotFound;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        return KeErrorFromErrno(error, false, error == ENOENT && ParentMissing(name));
    }
    close(fd);
    return kErrorBadFormat;
}

} // namespace

KeHandle KeLoadDll(const char* path)
{
    if (path == nullptr || *path == '\0') {
        KeSetError(KeErr::InvalidParameter);
        return KeInvalid;
    }
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    KeSetError(library != nullptr ? 0 : LoadError(path));
    return library != nullptr ? reinterpret_cast<KeHandle>(library) : KeInvalid;
}

int KeFreeDll(KeHandle lib)
{
    void* library = ToLibrary(lib);
    if (library == nullptr || dlclose(library) != 0) {
        KeSetError(KeErr::InvalidHandle);
        return -1;
    }
    KeSetError(0);
    return 0;
}

void* KeGetFn(KeHandle lib, const char* name)
{
    void* library = ToLibrary(lib);
    if (library == nullptr || name == nullptr) {
        KeSetError(library == nullptr ? KeErr::InvalidHandle : KeErr::InvalidParameter);
        return nullptr;
    }
    void* fn = dlsym(library, name);
    KeSetError(fn != nullptr ? 0 : KeErr::NoInfo);
    return fn;
}
