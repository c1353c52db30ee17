// Copying one file on a thread of its own: the copy loop, the kernel's copy
// (copy_file_range) where the file systems allow it, symbolic links copied as
// links, resuming after the part a destination already holds, and stopping
// between blocks when the watcher asks.
#include "platform/FsCopy.h"

#include "platform/FsError.h"
#include "platform/FsFd.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/futex.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uint64_t kBufferStep = 65536;
constexpr size_t kPageSize = 4096;
// The kernel's copy moves this many loop buffers per call: large enough
// for it to clone or move whole extents, small enough for the progress to
// move often.
constexpr uint64_t kKernelChunkBuffers = 16;

struct CopyJob {
    std::string source;
    std::string destination;
    FsCopyProgress* progress;
    uint32_t flags;

    // The watcher asks the copy to stop by settling the status itself.
    bool Stopped() const { return progress->status.load(std::memory_order_relaxed) != -1; }
};

struct Free {
    void operator()(char* memory) const { free(memory); }
};

int ErrorOf(const std::string& path, int err) { return FsErrorFromErrno(path.c_str(), err); }

// The destination's open flags: without replace or resume it must be new,
// so an existing one is never opened.
int DestinationFlags(uint32_t flags)
{
    int base = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    if ((flags & kFsCopyResume) != 0)
        return base;
    return (flags & kFsCopyReplace) != 0 ? base | O_TRUNC : base | O_EXCL;
}

// Why an existing destination must not be opened: it is the source itself,
// or no regular file (writing to a device or a FIFO is no copy). 0 when it
// may be.
int DestinationRefusal(const std::string& destination, const struct stat& source)
{
    struct stat info { };
    if (stat(destination.c_str(), &info) != 0)
        return 0;
    if (info.st_dev == source.st_dev && info.st_ino == source.st_ino)
        return FsErr::SharingViolation;
    return S_ISREG(info.st_mode) ? 0 : FsErr::NotSupported;
}

int WriteAll(int fd, const char* data, size_t size, off_t offset)
{
    while (size > 0) {
        ssize_t done = pwrite(fd, data, size, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return done < 0 ? errno : ENOSPC;
        data += done;
        size -= static_cast<size_t>(done);
        offset += done;
    }
    return 0;
}

class FileCopier {
public:
    FileCopier(const CopyJob& job, int source, int destination, off_t offset)
        : m_job(job)
        , m_source(source)
        , m_destination(destination)
        , m_offset(offset)
    { }

    // Copies from the offset to the source's end; 0 or the error.
    int Run(uint64_t remaining)
    {
        if ((m_job.flags & kFsCopyKernel) != 0) {
            int status = 0;
            if (CopyInKernel(remaining, status))
                return status;
        }
        return CopyLoop(remaining);
    }

private:
    // False when the file systems leave the copy to us: the loop then goes
    // on from where the kernel stopped. That includes a file the kernel
    // reports as ended before its size (files whose contents are made as
    // they are read).
    bool CopyInKernel(uint64_t remaining, int& status)
    {
        size_t chunk = FsCopyBufferSize(remaining) * kKernelChunkBuffers;
        off_t end = m_offset + static_cast<off_t>(remaining);
        while (!m_job.Stopped()) {
            off_t out = m_offset;
            ssize_t done = copy_file_range(m_source, &m_offset, m_destination, &out, chunk, 0);
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0
                && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
                return false;
            if (done == 0 && m_offset < end)
                return false;
            if (done <= 0) {
                status = done == 0 ? 0 : ErrorOf(m_job.destination, errno);
                return true;
            }
            m_job.progress->bytesCopied += static_cast<uint64_t>(done);
        }
        return true;
    }

    int CopyLoop(uint64_t remaining)
    {
        size_t size = FsCopyBufferSize(remaining);
        std::unique_ptr<char, Free> buffer(static_cast<char*>(aligned_alloc(kPageSize, size)));
        if (buffer == nullptr)
            return KeErr::NotEnoughMemory;
        while (!m_job.Stopped()) {
            ssize_t done = pread(m_source, buffer.get(), size, m_offset);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return done == 0 ? 0 : ErrorOf(m_job.source, errno);
            int error = WriteAll(m_destination, buffer.get(), static_cast<size_t>(done), m_offset);
            if (error != 0)
                return ErrorOf(m_job.destination, error);
            m_offset += done;
            m_job.progress->bytesCopied += static_cast<uint64_t>(done);
        }
        return 0;
    }

    const CopyJob& m_job;
    int m_source;
    int m_destination;
    off_t m_offset;
};

int CopyLink(const CopyJob& job, const struct stat& info)
{
    // Some file systems give links a size of 0.
    std::string target(std::max<size_t>(static_cast<size_t>(info.st_size) + 1, kPageSize), '\0');
    ssize_t length = readlink(job.source.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size())
        return length < 0 ? ErrorOf(job.source, errno) : KeErr::Busy; // it changed meanwhile
    target.resize(static_cast<size_t>(length));
    struct stat existing { };
    if (lstat(job.destination.c_str(), &existing) == 0) {
        if ((job.flags & kFsCopyResume) != 0)
            return 0; // a link is complete or missing, never half there
        if ((job.flags & kFsCopyReplace) == 0)
            return ErrorOf(job.destination, EEXIST);
        if (unlink(job.destination.c_str()) != 0)
            return ErrorOf(job.destination, errno);
    }
    return symlink(target.c_str(), job.destination.c_str()) == 0 ? 0
                                                                 : ErrorOf(job.destination, errno);
}

// Opens a source that lstat found to be a regular file, making sure it still
// is one (it may have been swapped for something else meanwhile).
int OpenSource(const CopyJob& job, FsFd& fd, struct stat& info)
{
    fd = FsFd(open(job.source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen())
        return ErrorOf(job.source, errno);
    if (fstat(fd.Get(), &info) != 0)
        return ErrorOf(job.source, errno);
    return S_ISREG(info.st_mode) ? 0 : FsErr::NotSupported;
}

int OpenDestination(const CopyJob& job, const struct stat& source, FsFd& fd, struct stat& info)
{
    if ((job.flags & (kFsCopyReplace | kFsCopyResume)) != 0) {
        if (int refusal = DestinationRefusal(job.destination, source))
            return refusal;
    }
    mode_t permissions = (source.st_mode & 0777) | S_IRUSR | S_IWUSR;
    fd = FsFd(open(job.destination.c_str(), DestinationFlags(job.flags), permissions));
    if (!fd.IsOpen())
        return ErrorOf(job.destination, errno);
    if (fstat(fd.Get(), &info) != 0)
        return ErrorOf(job.destination, errno);
    return S_ISREG(info.st_mode) ? 0 : FsErr::NotSupported;
}

int CopyFile(const CopyJob& job)
{
    FsFd source, destination;
    struct stat from {
    }, to {};
    if (int error = OpenSource(job, source, from))
        return error;
    if (int error = OpenDestination(job, from, destination, to))
        return error;
    int status = 0;
    if (to.st_size < from.st_size) {
        posix_fadvise(source.Get(), to.st_size, 0, POSIX_FADV_SEQUENTIAL);
        FileCopier copier(job, source.Get(), destination.Get(), to.st_size);
        status = copier.Run(static_cast<uint64_t>(from.st_size - to.st_size));
    }
    // Some file systems report a failed write only when the file is closed.
    if (!destination.Close() && status == 0)
        status = ErrorOf(job.destination, errno);
    return status;
}

int Copy(const CopyJob& job)
{
    struct stat info { };
    if (lstat(job.source.c_str(), &info) != 0)
        return ErrorOf(job.source, errno);
    if (S_ISLNK(info.st_mode))
        return CopyLink(job, info);
    if (S_ISDIR(info.st_mode))
        return KeErr::AccessDenied;
    return S_ISREG(info.st_mode) ? CopyFile(job) : FsErr::NotSupported;
}

// The status word as the kernel's futex calls see it.
uint32_t* FutexWord(std::atomic<int32_t>& status)
{
    static_assert(sizeof(std::atomic<int32_t>) == sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(&status);
}

void WakeWatchers(std::atomic<int32_t>& status)
{
    syscall(SYS_futex, FutexWord(status), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

uint32_t CopyThread(void* arg)
{
    std::unique_ptr<CopyJob> job(static_cast<CopyJob*>(arg));
    int status = Copy(*job);
    // A copy that was stopped keeps the status its watcher gave it.
    int32_t running = -1;
    job->progress->status.compare_exchange_strong(running, status);
    WakeWatchers(job->progress->status);
    return 0;
}

} // namespace

uint32_t FsCopyBufferSize(uint64_t remaining)
{
    uint64_t size = remaining / 100 / kBufferStep * kBufferStep;
    return static_cast<uint32_t>(std::clamp<uint64_t>(size, kBufferStep, 2 * kBufferStep));
}

KeThreadHandle* FsCopy(
    const char* source, const char* destination, FsCopyProgress* progress, uint32_t flags)
{
    if (source == nullptr || destination == nullptr || progress == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return nullptr;
    }
    progress->bytesCopied = 0;
    progress->status = -1;
    progress->reserved = 0;
    auto* job = new (std::nothrow) CopyJob { source, destination, progress, flags };
    KeThreadHandle* thread = nullptr;
    if (job == nullptr)
        KeSetError(KeErr::NotEnoughMemory);
    else if ((thread = KeThread(CopyThread, job)) == nullptr)
        delete job;
    if (thread == nullptr)
        progress->status = KeGetError();
    return thread;
}

int FsWaitCopy(FsCopyProgress* progress, uint32_t ms)
{
    if (progress == nullptr)
        return 1;
    timespec timeout { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000 };
    // The kernel sleeps only while the status is still -1, so an end that
    // comes just before the call is not missed.
    if (progress->status.load() == -1)
        syscall(SYS_futex, FutexWord(progress->status), FUTEX_WAIT_PRIVATE, UINT32_MAX, &timeout,
            nullptr, 0);
    return progress->status.load() != -1 ? 1 : 0;
}
