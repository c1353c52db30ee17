#include "fsmodule/FsCopyTemporary.h"

#include "fsmodule/FsPath.h"
#include "platform/KeError.h"
#include "vantor/Util.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".vantor-copy-";
// A copy locks its file a moment after making it; one this young may be
// that moment.
constexpr time_t kSettledSeconds = 10;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Whether the entry `name` of the open directory is a copy's file that
// nobody fills any more.
bool IsAbandoned(int dirFd, const char* name, time_t now)
{
    int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info { };
    bool abandoned = fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && now - info.st_mtime >= kSettledSeconds && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return abandoned;
}
// Random names clash so rarely that this many in a row means something
// else is wrong.
constexpr int kTries = 100;

} // namespace

FsCopyTemporary::FsCopyTemporary(std::string directory)
    : m_directory(std::move(directory))
{ }

FsCopyTemporary::~FsCopyTemporary()
{
    if (m_made)
        unlink(m_path.c_str());
}

bool FsCopyTemporary::Make(const std::function<int(const std::string& path)>& make)
{
    int code = KeErr::FileExists;
    for (int i = 0; i < kTries && code == KeErr::FileExists; ++i) {
        char random[16] = "";
        AddRandomName(random);
        m_path = FsPath::Join(m_directory, std::string(kPrefix) + random);
        code = make(m_path);
    }
    m_made = code == 0;
    KeSetError(code);
    return m_made;
}

void FsCopyTemporary::Lock(int fd) { flock(fd, LOCK_EX | LOCK_NB); }

void FsCopyTemporary::RemoveAbandoned(const std::string& directory)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (dir == nullptr)
        return;
    time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir.get())) {
        if (std::string_view(entry->d_name).starts_with(kPrefix)
            && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN)
            && IsAbandoned(dirfd(dir.get()), entry->d_name, now))
            unlinkat(dirfd(dir.get()), entry->d_name, 0);
    }
}
