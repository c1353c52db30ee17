// Copying files: the contents of one open file into another (the loop, the
// kernel's copy where the file systems allow it, holes kept), and FsCopy,
// which copies one file named by its path on a thread of its own: symbolic
// links copied as links, resuming after the part a destination already
// holds, and stopping between blocks when the watcher asks.
#include "platform/FsCopy.h"

#include "platform/FsCore.h"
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
#include <limits>
#include <linux/futex.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uint64_t kBufferStep = 128 * 1024;
constexpr uint64_t kLargestBuffer = 8 * kBufferStep;
constexpr size_t kPageSize = 4096;
// The platform's copy (kFsCopyKernel) moves this many loop buffers per
// call: large enough for the file systems to clone or move whole extents,
// small enough for the progress to move often.
constexpr uint64_t kKernelChunkBuffers = 8;
// A range that goes on until the source ends.
constexpr uint64_t kToTheEnd = std::numeric_limits<uint64_t>::max();

struct Free {
    void operator()(char* memory) const { free(memory); }
};

// One buffer per thread, kept from file to file: a copy of many small
// files asks the allocator (and the kernel, for a buffer this large)
// nothing per file.
char* Buffer(size_t size)
{
    thread_local std::unique_ptr<char, Free> buffer;
    thread_local size_t capacity = 0;
    if (capacity < size) {
        buffer.reset(static_cast<char*>(aligned_alloc(kPageSize, size)));
        capacity = buffer != nullptr ? size : 0;
    }
    return buffer.get();
}

// Writing fails on the way to the disk; reading fails at the source.
bool IsWriteError(int err) { return err == ENOSPC || err == EFBIG || err == EDQUOT; }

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

// Looks sparse: fewer blocks than its length needs. Only then are its
// holes looked for, which costs two more calls per stretch of data.
bool LooksSparse(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_size > 0
        && static_cast<uint64_t>(info.st_blocks) * 512 < static_cast<uint64_t>(info.st_size);
}

class Copier {
public:
    Copier(int from, int to, uint32_t flags, FsCopyWatch& watch)
        : m_from(from)
        , m_to(to)
        , m_chunkBuffers((flags & kFsCopyKernel) != 0 ? kKernelChunkBuffers : 1)
        , m_watch(watch)
    { }

    FsCopyEnd Run(const struct stat& info, uint64_t offset)
    {
        m_size = static_cast<uint64_t>(info.st_size);
        if (m_size > offset + kBufferStep)
            posix_fadvise(m_from, static_cast<off_t>(offset), 0, POSIX_FADV_SEQUENTIAL);
        if (!LooksSparse(info) || !CopyStretches(offset)) {
            uint64_t at = offset;
            CopyRange(at, kToTheEnd);
            m_end.length = at;
        }
        KeSetError(m_end.error);
        return m_end;
    }

private:
    enum class Step { Ended, GoOn, Stop };

    // The stretches of data one by one, the holes between them skipped and
    // the length set at the end. False when the file system cannot tell
    // holes from data: then nothing has been done yet.
    bool CopyStretches(uint64_t offset)
    {
        for (uint64_t at = offset;;) {
            off_t data = lseek(m_from, static_cast<off_t>(at), SEEK_DATA);
            if (data < 0 && at == offset && (errno == EINVAL || errno == EOPNOTSUPP))
                return false;
            if (data < 0 && errno != ENXIO) {
                Failed(errno, false);
                return true;
            }
            if (data < 0)
                break; // only a hole is left
            off_t hole = lseek(m_from, data, SEEK_HOLE);
            if (hole < 0) {
                Failed(errno, false);
                return true;
            }
            at = static_cast<uint64_t>(data);
            if (CopyRange(at, static_cast<uint64_t>(hole)) == Step::Stop)
                return true;
            // It ended before the hole: that is where it ends now.
            if (at < static_cast<uint64_t>(hole))
                return Finish(at);
        }
        // The length the source has now, holes at its end included.
        struct stat info { };
        if (fstat(m_from, &info) != 0) {
            Failed(errno, false);
            return true;
        }
        return Finish(static_cast<uint64_t>(info.st_size));
    }

    // The copy takes the source's length: a hole at the end has no data
    // that would have made it as long.
    bool Finish(uint64_t length)
    {
        m_end.length = length;
        if (ftruncate(m_to, static_cast<off_t>(length)) != 0)
            Failed(errno, true);
        return true;
    }

    // Copies from `at` (advancing it) to `end`, or until the source ends.
    // The kernel moves the blocks where the file systems let it: the bytes
    // then never pass through this process, which halves the work of a copy
    // within the page cache; reading and writing takes over where they do
    // not.
    Step CopyRange(uint64_t& at, uint64_t end)
    {
        if (m_kernel) {
            Step step = CopyInKernel(at, end);
            if (step != Step::GoOn)
                return step;
        }
        return CopyLoop(at, end);
    }

    // GoOn when the loop must take over from where the kernel stopped: the
    // file systems leave the copy to us, or the kernel finds the end of a
    // file before its size or at once (files whose contents are made as
    // they are read, or a file cut meanwhile, which the loop then finds
    // ended too).
    Step CopyInKernel(uint64_t& at, uint64_t end)
    {
        uint64_t start = at;
        size_t chunk = FsCopyBufferSize(end - at) * m_chunkBuffers;
        while (at < end) {
            auto in = static_cast<off_t>(at);
            off_t out = in;
            size_t want = static_cast<size_t>(std::min<uint64_t>(chunk, end - at));
            ssize_t done = copy_file_range(m_from, &in, m_to, &out, want, 0);
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0
                && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                m_kernel = false;
                return Step::GoOn;
            }
            if (done < 0)
                return Failed(errno, IsWriteError(errno));
            if (done == 0)
                return at < m_size || at == start ? Step::GoOn : Step::Ended;
            if (!Advance(at, static_cast<uint64_t>(done)))
                return Step::Stop;
        }
        return Step::Ended;
    }

    Step CopyLoop(uint64_t& at, uint64_t end)
    {
        size_t size = FsCopyBufferSize(end == kToTheEnd ? 0 : end - at);
        char* buffer = Buffer(kLargestBuffer);
        if (buffer == nullptr)
            return Failed(ENOMEM, false);
        while (at < end) {
            size_t want = static_cast<size_t>(std::min<uint64_t>(size, end - at));
            ssize_t done = pread(m_from, buffer, want, static_cast<off_t>(at));
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0)
                return Failed(errno, false);
            if (done == 0)
                return Step::Ended;
            if (int error
                = WriteAll(m_to, buffer, static_cast<size_t>(done), static_cast<off_t>(at)))
                return Failed(error, true);
            if (!Advance(at, static_cast<uint64_t>(done)))
                return Step::Stop;
        }
        return Step::Ended;
    }

    // Counts what was copied; false when the watcher stops the copy.
    bool Advance(uint64_t& at, uint64_t done)
    {
        at += done;
        m_end.copied += done;
        if (m_watch.Go(m_end.copied))
            return true;
        m_end.stopped = true;
        return false;
    }

    Step Failed(int err, bool atDestination)
    {
        m_end.error = KeErrorFromErrno(err);
        m_end.atDestination = atDestination;
        return Step::Stop;
    }

    int m_from;
    int m_to;
    bool m_kernel = true; // until the file systems leave the copy to the loop
    uint64_t m_chunkBuffers; // loop buffers per call of the kernel's copy
    FsCopyWatch& m_watch;
    uint64_t m_size = 0; // as the source's size said at the start
    FsCopyEnd m_end;
};

// FsCopy: one file named by its path, on a thread of its own.

struct CopyJob {
    std::string source;
    std::string destination;
    FsCopyProgress* progress;
    uint32_t flags;
};

int ErrorOf(const std::string& path, int err) { return FsErrorFromErrno(path.c_str(), err); }

// The watcher asks the copy to stop by settling the status itself.
class ProgressWatch : public FsCopyWatch {
public:
    explicit ProgressWatch(FsCopyProgress& progress)
        : m_progress(progress)
    { }

    bool Go(uint64_t copied) override
    {
        FsCopyBytes(m_progress) = copied;
        return FsCopyStatus(m_progress).load(std::memory_order_relaxed) == -1;
    }

private:
    FsCopyProgress& m_progress;
};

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
    ProgressWatch watch(*job.progress);
    FsCopyEnd end = FsCopyContents(
        source.Get(), from, destination.Get(), static_cast<uint64_t>(to.st_size), job.flags, watch);
    // Some file systems report a failed write only when the file is closed.
    if (!destination.Close() && end.error == 0)
        return ErrorOf(job.destination, errno);
    return end.error;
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
uint32_t* FutexWord(FsCopyProgress& progress)
{
    return reinterpret_cast<uint32_t*>(&progress.status);
}

void WakeWatchers(FsCopyProgress& progress)
{
    syscall(SYS_futex, FutexWord(progress), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

uint32_t CopyThread(void* arg)
{
    std::unique_ptr<CopyJob> job(static_cast<CopyJob*>(arg));
    int status = Copy(*job);
    // A copy that was stopped keeps the status its watcher gave it.
    int32_t running = -1;
    FsCopyStatus(*job->progress).compare_exchange_strong(running, status);
    WakeWatchers(*job->progress);
    return 0;
}

} // namespace

uint32_t FsCopyBufferSize(uint64_t remaining)
{
    uint64_t size = remaining / 100 / kBufferStep * kBufferStep;
    return static_cast<uint32_t>(std::clamp<uint64_t>(size, kBufferStep, kLargestBuffer));
}

FsCopyEnd FsCopyContents(
    int from, const struct stat& info, int to, uint64_t offset, uint32_t flags, FsCopyWatch& watch)
{
    return Copier(from, to, flags, watch).Run(info, offset);
}

KeThreadHandle* FsCopy(
    const char* source, const char* destination, FsCopyProgress* progress, uint32_t flags)
{
    if (source == nullptr || destination == nullptr || progress == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return nullptr;
    }
    FsCopyBytes(*progress) = 0;
    FsCopyStatus(*progress) = -1;
    progress->reserved = 0;
    auto* job = new (std::nothrow) CopyJob { source, destination, progress, flags };
    KeThreadHandle* thread = nullptr;
    if (job == nullptr)
        KeSetError(KeErr::NotEnoughMemory);
    else if ((thread = KeThread(CopyThread, job)) == nullptr)
        delete job;
    if (thread == nullptr)
        FsCopyStatus(*progress) = KeGetError();
    return thread;
}

int FsWaitCopy(FsCopyProgress* progress, uint32_t ms)
{
    if (progress == nullptr)
        return 1;
    timespec timeout { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000 };
    // The kernel sleeps only while the status is still -1, so an end that
    // comes just before the call is not missed.
    if (FsCopyStatus(*progress).load() == -1)
        syscall(
            SYS_futex, FutexWord(*progress), FUTEX_WAIT_PRIVATE, UINT32_MAX, &timeout, nullptr, 0);
    return FsCopyStatus(*progress).load() != -1 ? 1 : 0;
}
