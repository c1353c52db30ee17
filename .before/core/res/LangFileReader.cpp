/*
 * Opens a language file without blocking, checks with fstat that it is a regular file of at most
 * kMaxFileSize bytes, and reads it whole into a string. Each refusal goes through Refuse, which
 * sets both the thread's error code and the load error. UniqueFd closes the descriptor on every
 * return path.
 */
#include "res/LangFileReader.h"

#include "platform/KeError.h"
#include "res/ResRegistry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any real language file; keeps a wrong choice of file from
// being read into memory whole.
constexpr off_t kMaxFileSize = 16 << 20;

// Owns one descriptor and closes it when it goes out of scope; copying is deleted so that only one
// object ever closes it.
class UniqueFd {
public:
    explicit UniqueFd(int fd)
        : m_fd(fd)
    { }
    ~UniqueFd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool Refuse(const char* path, const char* cause, int code)
{
    KeSetError(code);
    ResSetLoadError(std::string(path) + ": " + cause);
    return false;
}

// Turns an errno value into its message text and the matching error code, then refuses with both.
bool RefuseErrno(const char* path, int err)
{
    char buffer[256];
    const char* cause = strerror_r(err, buffer, sizeof buffer);
    return Refuse(path, cause, KeErrorFromErrno(err));
}

// Reads until `size` bytes are in or read reports end of file, retrying a read cut short by a
// signal. On a read error it returns false, leaving errno as read set it for the caller.
bool ReadAll(int fd, off_t size, std::string& text)
{
    text.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < text.size()) {
        ssize_t got = read(fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    // A file that shrank while being read ends where it ended.
    text.resize(done);
    return true;
}

} // namespace

bool ReadLangFile(const char* path, std::string& text)
{
    if (path == nullptr || *path == '\0') {
        KeSetError(KeErr::InvalidParameter);
        ResSetLoadError("no language file named");
        return false;
    }
    // O_NONBLOCK: opening a FIFO by mistake must not hang the start-up.
    UniqueFd fd(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return RefuseErrno(path, errno);
    struct stat info;
    if (fstat(fd.Get(), &info) != 0)
        return RefuseErrno(path, errno);
    // A directory gets the system's own EISDIR message rather than the generic refusal below.
    if (S_ISDIR(info.st_mode))
        return RefuseErrno(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        return Refuse(path, "not a regular file", KeErr::InvalidParameter);
    // kMaxFileSize is 16 MiB, and it is checked before any memory is reserved for the text.
    if (info.st_size > kMaxFileSize)
        return Refuse(path, "too large for a language file", KeErr::InvalidParameter);
    if (!ReadAll(fd.Get(), info.st_size, text))
        return RefuseErrno(path, errno);
    return true;
}
