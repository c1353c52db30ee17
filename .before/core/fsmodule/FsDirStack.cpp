/*
 * Keeps the stack of directories a tree deletion walks through. Start opens the base directory,
 * and Start must run before any Push. Push opens a child through the current descriptor, refuses
 * one on another device and reads its names. Only the lowest kOpenLevels levels keep their
 * descriptors, and m_firstOpen is the index of the first level that is still open. ParentFd
 * reopens a closed parent through ".." and checks its device and inode, and Pop drops the lowest
 * level.
 */
#include "fsmodule/FsDirStack.h"

#include "platform/KeError.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace {

// Directories only, never through a link, never waiting on a FIFO.
constexpr int kOpenDir = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Every name but "." and ".."; 0 or an error code.
int ReadNames(int fd, std::vector<std::string>& names)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a
    // duplicate and the level's own fd stays usable for openat.
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return KeErrorFromErrno(errno);
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(copy));
    if (dir == nullptr) {
        // errno is saved before close can change it; the copy is closed here because no DIR owns
        // it yet.
        int error = errno;
        close(copy);
        return KeErrorFromErrno(error);
    }
    // readdir returns null both at the end and on error, so only a reset errno tells the two
    // apart.
    errno = 0;
    while (const dirent* item = readdir(dir.get())) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return errno == 0 ? 0 : KeErrorFromErrno(errno);
}

} // namespace

int FsDirStack::Start(const std::string& path)
{
    m_levels.clear();
    m_firstOpen = 0;
    m_basePath = path;
    // O_PATH is enough because this descriptor only serves as a base for openat and fstat.
    m_base = FsFd(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info { };
    if (!m_base.IsOpen() || fstat(m_base.Get(), &info) != 0) {
        int error = errno;
        m_base = FsFd();
        return KeErrorFromErrno(error);
    }
    m_baseDevice = info.st_dev;
    return 0;
}

int FsDirStack::CurrentFd() const
{
    return m_levels.empty() ? m_base.Get() : m_levels.back().fd.Get();
}

dev_t FsDirStack::CurrentDevice() const
{
    return m_levels.empty() ? m_baseDevice : m_levels.back().device;
}

const std::string& FsDirStack::CurrentPath() const
{
    return m_levels.empty() ? m_basePath : m_levels.back().path;
}

int FsDirStack::Push(const std::string& name)
{
    FsDirLevel level;
    level.fd = FsFd(openat(CurrentFd(), name.c_str(), kOpenDir));
    struct stat info { };
    if (!level.fd.IsOpen() || fstat(level.fd.Get(), &info) != 0)
        return KeErrorFromErrno(errno == ELOOP ? ENOTDIR : errno);
    if (info.st_dev != CurrentDevice())
        return KeErr::Busy;
    if (int code = ReadNames(level.fd.Get(), level.names); code != 0)
        return code;
    level.device = info.st_dev;
    level.inode = info.st_ino;
    level.name = name;
    // The root check keeps "/" plus "a" as "/a" rather than "//a".
    level.path = CurrentPath() + (CurrentPath() == "/" ? "" : "/") + name;
    m_levels.push_back(std::move(level));
    // With kOpenLevels 32, the 33rd push gives 33 - 0 > 32, so level 0's fd is closed and
    // m_firstOpen becomes 1.
    if (m_levels.size() - m_firstOpen > kOpenLevels)
        m_levels[m_firstOpen++].fd = FsFd();
    return 0;
}

int FsDirStack::ParentFd()
{
    if (m_levels.size() < 2)
        return m_base.Get();
    FsDirLevel& parent = m_levels[m_levels.size() - 2];
    if (parent.fd.IsOpen())
        return parent.fd.Get();
    // The top level is always among the open ones, so its ".." can be reached.
    FsFd fd(openat(Top().fd.Get(), "..", kOpenDir));
    struct stat info { };
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0) {
        KeSetErrno(errno);
        return -1;
    }
    // The tree was moved while it was being deleted: this is not the
    // directory the deletion came from.
    if (info.st_dev != parent.device || info.st_ino != parent.inode) {
        KeSetError(KeErr::PathNotFound);
        return -1;
    }
    parent.fd = std::move(fd);
    // A closed parent sits just below the open window at index m_firstOpen - 1, so lowering the
    // index keeps it pointing at the first open level.
    --m_firstOpen;
    return parent.fd.Get();
}

void FsDirStack::Pop()
{
    m_levels.pop_back();
    if (m_firstOpen > m_levels.size())
        m_firstOpen = m_levels.size();
}
