/*
 * Walks down a directory tree one level at a time. Start opens the starting directory as an O_PATH
 * reference and records its device and inode. Each Push opens a child through the current level's
 * descriptor, reads all of the child's entries at once and appends a level. Next hands those
 * entries out from the back. ParentFd and Pop climb back up. The closed levels form a run from the
 * first level that m_firstOpen marks the end of: Push extends the run, ParentFd shortens it, and
 * Pop clamps it. Next, Top and ParentFd need at least one level pushed.
 */
#include "fsmodule/FsTreeWalk.h"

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

// Every entry but "." and ".."; 0 or an error code.
int ReadItems(int fd, std::vector<FsTreeItem>& items)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a copy is handed
    // over and the level keeps its own.
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return KeErrorFromErrno(errno);
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(copy));
    // When fdopendir fails, the copy is still ours to close, and errno is saved first because
    // close may change it.
    if (dir == nullptr) {
        int error = errno;
        close(copy);
        return KeErrorFromErrno(error);
    }
    // readdir returns null both at the end and on an error, so only a cleared errno tells the two
    // apart.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            items.push_back({ std::string(name), entry->d_type });
    }
    return errno == 0 ? 0 : KeErrorFromErrno(errno);
}

} // namespace

// Clears any earlier levels so a walk object can be started again. O_PATH is enough here because
// the base is only used for openat, fstat and identity checks.
int FsTreeWalk::Start(const std::string& path)
{
    m_levels.clear();
    m_firstOpen = 0;
    m_basePath = path;
    m_base = FsFd(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info { };
    if (!m_base.IsOpen() || fstat(m_base.Get(), &info) != 0) {
        int error = errno;
        // On failure the base is reset, so Started() answers false.
        m_base = FsFd();
        return KeErrorFromErrno(error);
    }
    m_baseDevice = info.st_dev;
    m_baseInode = info.st_ino;
    return 0;
}

int FsTreeWalk::CurrentFd() const
{
    return m_levels.empty() ? m_base.Get() : m_levels.back().fd.Get();
}

dev_t FsTreeWalk::CurrentDevice() const
{
    return m_levels.empty() ? m_baseDevice : m_levels.back().device;
}

const std::string& FsTreeWalk::CurrentPath() const
{
    return m_levels.empty() ? m_basePath : m_levels.back().path;
}

std::string FsTreeWalk::PathOf(const std::string& name) const
{
    const std::string& directory = CurrentPath();
    // Avoids a double slash at the root: "/" and "etc" give "/etc", while "/home" and "a" give
    // "/home/a".
    return directory + (directory == "/" ? "" : "/") + name;
}

int FsTreeWalk::Push(const std::string& name)
{
    FsTreeLevel level;
    level.fd = FsFd(openat(CurrentFd(), name.c_str(), kOpenDir));
    struct stat info { };
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported as ENOTDIR, so a link
    // reads as "not a directory".
    if (!level.fd.IsOpen() || fstat(level.fd.Get(), &info) != 0)
        return KeErrorFromErrno(errno == ELOOP ? ENOTDIR : errno);
    if (m_mounts == Mounts::Refuse && info.st_dev != CurrentDevice())
        return KeErr::Busy;
    // The base and every level count, whether or not their descriptors are still open, because
    // their device and inode are kept.
    if (IsOpenAlready(info))
        return kMetAgain;
    if (int code = ReadItems(level.fd.Get(), level.items); code != 0)
        return code;
    level.device = info.st_dev;
    level.inode = info.st_ino;
    level.name = name;
    level.path = PathOf(name);
    m_levels.push_back(std::move(level));
    // Keeps at most kOpenLevels levels open. With 32, the 33rd push while m_firstOpen is 0 gives
    // 33 − 0 > 32, so the first level's descriptor is closed and m_firstOpen becomes 1.
    if (m_levels.size() - m_firstOpen > kOpenLevels)
        m_levels[m_firstOpen++].fd = FsFd();
    return 0;
}

bool FsTreeWalk::IsOpenAlready(const struct stat& info) const
{
    if (info.st_dev == m_baseDevice && info.st_ino == m_baseInode)
        return true;
    for (const FsTreeLevel& level : m_levels) {
        if (info.st_dev == level.device && info.st_ino == level.inode)
            return true;
    }
    return false;
}

bool FsTreeWalk::Next(FsTreeItem& item)
{
    std::vector<FsTreeItem>& items = Top().items;
    if (items.empty())
        return false;
    item = std::move(items.back());
    items.pop_back();
    return true;
}

int FsTreeWalk::ParentFd()
{
    // With one level or none, the parent is the base, which stays open from Start on.
    if (m_levels.size() < 2)
        return m_base.Get();
    FsTreeLevel& parent = m_levels[m_levels.size() - 2];
    if (parent.fd.IsOpen())
        return parent.fd.Get();
    FsFd fd(openat(Top().fd.Get(), "..", kOpenDir));
    struct stat info { };
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0) {
        KeSetErrno(errno);
        return -1;
    }
    // The tree was moved while it was being walked: this is not the
    // directory the walk came from.
    if (info.st_dev != parent.device || info.st_ino != parent.inode) {
        KeSetError(KeErr::PathNotFound);
        return -1;
    }
    parent.fd = std::move(fd);
    --m_firstOpen;
    return parent.fd.Get();
}

void FsTreeWalk::Pop()
{
    m_levels.pop_back();
    // Keeps m_firstOpen no greater than the number of levels, so the level that Push closes next
    // exists.
    if (m_firstOpen > m_levels.size())
        m_firstOpen = m_levels.size();
}
