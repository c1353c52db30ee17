// The private temporary directory: one per user, mode 0700, and refused
// when someone else could have prepared it.
#include "platform/FsError.h"
#include "platform/FsFd.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// An environment directory worth using: set and absolute.
const char* EnvDirectory(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::vector<std::string> Candidates()
{
    std::vector<std::string> candidates;
    if (const char* runtime = EnvDirectory("XDG_RUNTIME_DIR"))
        candidates.push_back(std::string(runtime) + "/vantor");
    const char* tmp = EnvDirectory("TMPDIR");
    candidates.push_back(
        std::string(tmp != nullptr ? tmp : "/tmp") + "/vantor-" + std::to_string(geteuid()));
    return candidates;
}

// 0 when `path` is a directory of ours alone, made so when missing; else
// the error. A symbolic link is never followed, and a directory of ours
// that others may enter is closed to them.
int MakePrivate(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return FsErrorFromErrno(path.c_str(), errno);
    FsFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info { };
    if (!fd.IsOpen())
        return errno == ELOOP || errno == ENOTDIR ? KeErr::AccessDenied
                                                  : FsErrorFromErrno(path.c_str(), errno);
    if (fstat(fd.Get(), &info) != 0)
        return FsErrorFromErrno(path.c_str(), errno);
    if (info.st_uid != geteuid())
        return KeErr::AccessDenied;
    if ((info.st_mode & 077) != 0 && fchmod(fd.Get(), 0700) != 0)
        return FsErrorFromErrno(path.c_str(), errno);
    return 0;
}

} // namespace

int FsGetTempPath(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return FsFailWith(KeErr::InvalidParameter);
    int error = KeErr::NoInfo;
    for (const std::string& candidate : Candidates()) {
        error = MakePrivate(candidate);
        if (error != 0)
            continue;
        std::string path = candidate + "/";
        if (path.size() >= static_cast<size_t>(size))
            return FsFailWith(FsErr::BufferOverflow);
        memcpy(buffer, path.c_str(), path.size() + 1);
        return FsSucceed();
    }
    return FsFailWith(error);
}
