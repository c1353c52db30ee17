#include "platform/FsSafeWrite.h"

#include "platform/FsError.h"
#include "platform/KeError.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 1 << 20;
constexpr int kMostLinks = 40; // as the kernel allows in one path
constexpr int kNameTries = 100;

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The place a symbolic link leads to, relative links taken from the
// link's own directory.
bool ReadLink(const std::string& link, std::string* target)
{
    char buffer[PATH_MAX];
    ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    if (length < 0 || length == static_cast<ssize_t>(sizeof buffer))
        return false;
    std::string text(buffer, static_cast<size_t>(length));
    *target = text[0] == '/' ? text : DirectoryOf(link) + "/" + text;
    return true;
}

// write(2) until everything is out; false with errno set otherwise.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Makes the rename itself survive a crash; a directory that cannot be
// flushed changes nothing about the save.
void FlushDirectory(const std::string& directory)
{
    FsFd fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        fsync(fd.Get());
}

} // namespace

FsSafeWrite::FsSafeWrite() = default;

FsSafeWrite::~FsSafeWrite() { Abandon(); }

int FsSafeWrite::Begin(const char* path, uint64_t size)
{
    if (path == nullptr || *path == '\0' || m_buffer)
        return FailWith(KeErr::InvalidParameter);
    m_size = size;
    if (ResolveTarget(path) != 0 || CheckTarget() != 0)
        return -1;
    m_buffer = std::make_unique<char[]>(kBufferSize);
    if (m_exists && m_method == Method::InPlace)
        return OpenInPlace();
    if (OpenTemporary() == 0 && (!m_exists || TakeOwnership()))
        return FsSucceed();
    // A directory we may not write, or an owner we cannot give a new file:
    // then the file itself is written.
    int error = KeGetError();
    Abandon();
    m_failed = false;
    if (!m_exists || (error != KeErr::AccessDenied && error != KeErr::Success))
        return FailWith(error);
    m_method = Method::InPlace;
    return OpenInPlace();
}

int FsSafeWrite::Write(const void* data, size_t size)
{
    if (m_failed || !m_fd.IsOpen() || size > m_size - m_written)
        return FailWith(m_failed ? KeGetError() : KeErr::InvalidParameter);
    m_written += size;
    const char* bytes = static_cast<const char*>(data);
    // A large piece goes out as it is, without a copy.
    if (size >= kBufferSize) {
        if (Flush() != 0)
            return -1;
        if (!WriteAll(m_fd.Get(), bytes, size))
            return Fail(m_method == Method::Rename ? m_temporary : m_target, errno);
        return FsSucceed();
    }
    while (size > 0) {
        size_t room = kBufferSize - m_buffered;
        size_t part = size < room ? size : room;
        std::memcpy(m_buffer.get() + m_buffered, bytes, part);
        m_buffered += part;
        bytes += part;
        size -= part;
        if (m_buffered == kBufferSize && Flush() != 0)
            return -1;
    }
    return FsSucceed();
}

int FsSafeWrite::Commit()
{
    if (m_failed || !m_fd.IsOpen() || m_written != m_size)
        return FailWith(m_failed ? KeGetError() : KeErr::InvalidParameter);
    if (Flush() != 0)
        return -1;
    return m_method == Method::Rename ? CommitRename() : CommitInPlace();
}

int FsSafeWrite::Fail(const std::string& path, int err)
{
    FsFail(path.c_str(), err);
    int code = KeGetError();
    Abandon();
    m_failed = true;
    KeSetError(code);
    return -1;
}

int FsSafeWrite::FailWith(int code)
{
    Abandon();
    m_failed = true;
    return FsFailWith(code);
}

int FsSafeWrite::ResolveTarget(const char* path)
{
    std::string current = path;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat info { };
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return Fail(current, errno);
            m_target = current;
            m_exists = false;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            m_target = current;
            m_exists = true;
            return 0;
        }
        if (!ReadLink(current, &current))
            return Fail(current, errno != 0 ? errno : ENAMETOOLONG);
    }
    return Fail(path, ELOOP);
}

// The file must be a regular one we may write; a new one needs a
// directory we may write into.
int FsSafeWrite::CheckTarget()
{
    if (!m_exists) {
        std::string directory = DirectoryOf(m_target);
        struct stat info { };
        if (stat(directory.c_str(), &info) != 0)
            return Fail(m_target, errno);
        if (!S_ISDIR(info.st_mode))
            return Fail(m_target, ENOTDIR);
        if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            return Fail(directory, errno);
        return 0;
    }
    struct stat info { };
    if (stat(m_target.c_str(), &info) != 0)
        return Fail(m_target, errno);
    if (S_ISDIR(info.st_mode))
        return Fail(m_target, EISDIR);
    if (!S_ISREG(info.st_mode))
        return FailWith(FsErr::NotSupported);
    if (faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(m_target, errno);
    m_mode = info.st_mode & 07777;
    m_owner = info.st_uid;
    m_group = info.st_gid;
    m_oldSize = static_cast<uint64_t>(info.st_size);
    m_method = info.st_nlink > 1 ? Method::InPlace : Method::Rename;
    return 0;
}

// A new name beside the target, created exclusively: private while an
// existing file's mode is not yet given to it, as the umask says for a
// new file.
int FsSafeWrite::OpenTemporary()
{
    std::string directory = DirectoryOf(m_target);
    std::random_device seed;
    std::mt19937 generator(seed());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = directory + "/.vantor-";
        for (int k = 0; k < 8; ++k)
            name += kLetters[generator() % (sizeof kLetters - 1)];
        m_fd = FsFd(
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_exists ? 0600 : 0666));
        if (m_fd.IsOpen()) {
            m_temporary = name;
            return 0;
        }
        if (errno != EEXIST)
            return FsFail(name.c_str(), errno);
    }
    return FsFailWith(KeErr::FileExists);
}

// The new file gets the old one's owner, group and mode; false when the
// owner or group cannot be given (so a rename would take the file from
// them).
bool FsSafeWrite::TakeOwnership()
{
    struct stat info { };
    if (fstat(m_fd.Get(), &info) != 0)
        return KeSetError(KeErr::AccessDenied), false;
    if ((info.st_uid != m_owner || info.st_gid != m_group)
        && fchown(m_fd.Get(), m_owner, m_group) != 0)
        return KeSetError(KeErr::AccessDenied), false;
    if (fchmod(m_fd.Get(), m_mode) != 0)
        return KeSetError(KeErr::AccessDenied), false;
    // Space taken now makes a full disk fail the save at once.
    int error = m_size > 0 ? posix_fallocate(m_fd.Get(), 0, static_cast<off_t>(m_size)) : 0;
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
        return FsFail(m_temporary.c_str(), error), false;
    return true;
}

// The old contents stay until the space for the new ones is certain.
int FsSafeWrite::OpenInPlace()
{
    m_fd = FsFd(open(m_target.c_str(), O_WRONLY | O_CLOEXEC));
    if (!m_fd.IsOpen())
        return Fail(m_target, errno);
    if (m_size > m_oldSize) {
        int error = posix_fallocate(m_fd.Get(), 0, static_cast<off_t>(m_size));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            // A reservation that failed half-way may have grown the file.
            if (ftruncate(m_fd.Get(), static_cast<off_t>(m_oldSize)) != 0) { }
            return Fail(m_target, error);
        }
    }
    return FsSucceed();
}

int FsSafeWrite::Flush()
{
    if (m_buffered > 0 && !WriteAll(m_fd.Get(), m_buffer.get(), m_buffered))
        return Fail(m_method == Method::Rename ? m_temporary : m_target, errno);
    m_buffered = 0;
    return 0;
}

int FsSafeWrite::CommitRename()
{
    if (fsync(m_fd.Get()) != 0 || !m_fd.Close())
        return Fail(m_temporary, errno);
    if (rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(m_target, errno);
    m_temporary.clear();
    FlushDirectory(DirectoryOf(m_target));
    m_buffer.reset();
    return FsSucceed();
}

int FsSafeWrite::CommitInPlace()
{
    if (ftruncate(m_fd.Get(), static_cast<off_t>(m_size)) != 0 || fsync(m_fd.Get()) != 0
        || !m_fd.Close())
        return Fail(m_target, errno);
    m_buffer.reset();
    return FsSucceed();
}

void FsSafeWrite::Abandon()
{
    m_fd = FsFd();
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
    m_buffered = 0;
}
