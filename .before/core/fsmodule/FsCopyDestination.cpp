/*
 * Resolves the user's copy text into an absolute destination. An existing directory gains a
 * trailing "/". The text is then split at its last "/", and the part before that slash is resolved
 * through a private module-0 instance, or by joining and normalising the text when no instance
 * opens.
 */
#include "fsmodule/FsCopyDestination.h"

#include "fsmodule/FsModule.h"
#include "fsmodule/FsPath.h"

#include <memory>
#include <sys/stat.h>

namespace {

struct InstanceCloser {
    void operator()(void* instance) const { FS_VClosePlugin(instance); }
};

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// `path` taken from `base` by a private instance of module 0.
std::string AbsoluteDirectory(const std::string& base, const std::string& path)
{
    // The closer ends the instance on every return.
    std::unique_ptr<void, InstanceCloser> instance(FS_VOpenPlugin(kOpQuiet, 0, nullptr));
    if (instance == nullptr)
        return FsPath::Normal(FsPath::Join(base, path));
    // The base is set first, so that a relative path is taken from it.
    FS_VSetDirectory(instance.get(), base.c_str(), kOpQuiet);
    FS_VSetDirectory(instance.get(), path.c_str(), kOpQuiet);
    return FS_VGetDirectory(instance.get());
}

bool IsDirectory(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string FsCopyDestination(const std::string& base, const std::string& text)
{
    // Empty text means the base itself: "." becomes "./", resolves from base, and leaves an empty
    // name.
    std::string destination = text.empty() ? "." : text;
    if (IsDirectory(FsPath::Join(base, destination)))
        destination = WithSlash(destination);
    size_t slash = destination.find_last_of('/');
    if (slash == std::string::npos)
        return WithSlash(base) + destination;
    // For "/x" the slash is at 0, so the directory is "/" rather than empty.
    std::string directory = slash == 0 ? "/" : destination.substr(0, slash);
    return WithSlash(AbsoluteDirectory(base, directory)) + destination.substr(slash + 1);
}
