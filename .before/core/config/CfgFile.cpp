#include "config/CfgFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A configuration file is a few kilobytes; anything this big is not one.
constexpr off_t kMaxFileSize = 64 << 20;
constexpr auto kLockPatience = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(10);
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryRandom = 6; // mkstemp's X's

CfgSaveHook g_beforeRename = nullptr;

class UniqueFd {
public:
    explicit UniqueFd(int fd)
        : m_fd(fd)
    { }
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }

    // 0 or the errno of close, which may report a delayed write error.
    int Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

int WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

int ReadAll(int fd, std::string& text)
{
    char chunk[16384];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (text.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxFileSize))
            return EFBIG;
        text.append(chunk, static_cast<size_t>(got));
    }
}

// The rename is only durable once the directory is synced. A file system
// that cannot sync a directory still renamed the file, so that is no failure.
void SyncDirectory(const std::string& directory)
{
    UniqueFd fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        fsync(fd.Get());
}

int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system without RENAME_NOREPLACE; the lock keeps other saves away.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->pw_dir;
    return {};
}

} // namespace

CfgFile::CfgFile(std::string directory, std::string name)
    : m_directory(std::move(directory))
    , m_name(std::move(name))
    , m_path(m_directory + "/" + m_name)
{ }

CfgFile::Contents CfgFile::Read() const
{
    Contents contents;
    // Non-blocking so that a FIFO put in the file's place cannot hang the start.
    UniqueFd fd(open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.Get() < 0 && errno == ENOENT)
        return contents;
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0) {
        contents.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        contents.error = EINVAL;
        contents.reason = "it is not a regular file";
    } else {
        contents.mode = st.st_mode & 07777;
        contents.error = ReadAll(fd.Get(), contents.text);
        if (contents.error == EFBIG)
            contents.reason = "it is larger than any configuration file";
    }
    if (contents.error != 0 && contents.reason.empty())
        contents.reason = std::strerror(contents.error);
    return contents;
}

int CfgFile::Replace(std::string_view text, mode_t mode) const
{
    std::string newPath = m_path + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X');
    UniqueFd fd(mkostemp(newPath.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    int error = WriteAll(fd.Get(), text);
    if (error == 0 && fchmod(fd.Get(), mode) != 0)
        error = errno;
    if (error == 0 && fsync(fd.Get()) != 0)
        error = errno;
    if (int closeError = fd.Close(); error == 0)
        error = closeError;
    if (error == 0 && g_beforeRename != nullptr)
        g_beforeRename(newPath.c_str());
    if (error == 0 && rename(newPath.c_str(), m_path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(newPath.c_str());
        return error;
    }
    SyncDirectory(m_directory);
    return 0;
}

std::string CfgFile::SetAside(const char* reason, int& error) const
{
    std::string base = m_path + "." + reason + "-" + Timestamp();
    std::string target = base;
    error = RenameNoReplace(m_path, target);
    for (int attempt = 2; error == EEXIST && attempt < 100; ++attempt) {
        target = base + "-" + std::to_string(attempt);
        error = RenameNoReplace(m_path, target);
    }
    if (error != 0)
        return {};
    SyncDirectory(m_directory);
    return target;
}

void CfgFile::RemoveStaleTemporaries() const
{
    DIR* directory = opendir(m_directory.c_str());
    if (directory == nullptr)
        return;
    std::string prefix = m_name + std::string(kTemporaryMark);
    while (const dirent* entry = readdir(directory)) {
        std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + kTemporaryRandom && name.starts_with(prefix))
            unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

CfgFileLock::CfgFileLock(const CfgFile& file)
    // Read-only and readable by all, so that a lock file left by another
    // user (a run under sudo) still serves: flock needs no write access.
    : m_fd(open((file.Path() + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644))
{
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    // Another instance holds the lock only for the moment its save takes; a
    // lock held much longer belongs to a stuck process, and waiting on it
    // would hang this one.
    auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = errno;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            m_error = EBUSY;
            return;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

CfgFileLock::~CfgFileLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::string CfgDirectory()
{
    // Relative paths in XDG variables are invalid and to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/vantor";
    std::string home = HomeDirectory();
    return home.empty() ? home : home + "/.config/vantor";
}

int CfgMakeDirectory(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

void CfgSetBeforeRenameHook(CfgSaveHook hook) { g_beforeRename = hook; }
