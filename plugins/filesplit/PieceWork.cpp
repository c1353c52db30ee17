#include "PieceWork.h"

#include "PieceNames.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace filesplit {

namespace {

// Large enough that the calls cost nothing beside the copying itself.
constexpr int kBlock = 1 << 20;
// The kernel's steps: progress is told and a stop is heard between them.
constexpr uint64_t kKernelStep = 8 << 20;

constexpr uint32_t kReadMode = kFsOpenExisting | kFsRead | kFsShareRead;
constexpr uint32_t kCreateMode = kFsCreateNew | kFsWrite | kFsShareRead;
constexpr int kFileExistsError = 80;

// An open file, closed at the end unless closed before.
class File {
public:
    File() = default;
    explicit File(int handle)
        : m_handle(handle)
    { }
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return m_handle >= 0; }
    int Handle() const { return m_handle; }
    void Reset(int handle)
    {
        Close();
        m_handle = handle;
    }
    // False when the system reports a failure on closing (a write it had
    // not finished may fail only now).
    bool Close()
    {
        int handle = m_handle;
        m_handle = -1;
        return handle < 0 || FsClose(handle) == 0;
    }

private:
    int m_handle = -1;
};

// The file a piece of work is writing: removed when the work fails or
// stops before it was completed.
class Target {
public:
    ~Target() { Discard(); }

    // The error code when the file cannot be made.
    bool Create(const std::string& path, uint32_t attributes, int* error)
    {
        m_file.Reset(FsOpen(path.c_str(), kCreateMode, attributes));
        if (!m_file.IsOpen()) {
            *error = KeGetError();
            return false;
        }
        m_path = path;
        return true;
    }
    int Handle() const { return m_file.Handle(); }
    // Closes it for good; false (and the error code) when closing failed.
    bool Complete(int* error)
    {
        if (m_file.Close()) {
            m_path.clear();
            return true;
        }
        *error = KeGetError();
        return false;
    }
    void Discard()
    {
        m_file.Close();
        if (!m_path.empty())
            FsKill(m_path.c_str());
        m_path.clear();
    }

private:
    File m_file;
    std::string m_path;
};

Outcome Failed(Failure failure, const std::string& path, int error, uint32_t written)
{
    return Outcome { failure, path, error, written };
}

// Copies from `in` to `out` until `limit` bytes were copied or `in` ends.
// Sets `ended` when `in` ended first. The kernel copies where it can, so the
// bytes never pass through this process; where it refuses, blocks are read
// and written here.
class Copier {
public:
    explicit Copier(Progress& progress)
        : m_progress(progress)
    { }

    Failure Copy(int in, int out, uint64_t limit, bool* ended, int* error)
    {
        *ended = false;
        if (m_kernel) {
            switch (CopyInKernel(in, out, limit)) {
            case Step::Done: return Failure::None;
            case Step::Stopped: return Failure::Cancelled;
            case Step::HandOver: break;
            }
        }
        return CopyInBlocks(in, out, limit, ended, error);
    }

    // Whether anything is left to read from `in`, without losing it: the
    // next block is kept for the next Copy.
    bool AtEnd(int in, int* error)
    {
        int64_t here = FsTell(in);
        int64_t end = FsSeek(in, 0, kFsFromEnd);
        if (here < 0 || end < 0 || FsSeek(in, here, kFsFromStart) < 0) {
            *error = KeGetError();
            return false;
        }
        return here >= end;
    }

private:
    enum class Step { Done, Stopped, HandOver };

    // Copies in the kernel, both files' positions moving as with read and
    // write. Hands over to the blocks when the kernel will not copy between
    // these files, at what looks like the end of `in` (some file systems
    // report their files empty to it) and on any failure: the blocks then
    // meet the end or the failure too and say which file it was about.
    Step CopyInKernel(int in, int out, uint64_t& limit)
    {
        while (limit > 0) {
            size_t want = static_cast<size_t>(std::min<uint64_t>(limit, kKernelStep));
            ssize_t done = copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0 && Refused(errno))
                m_kernel = false;
            if (done <= 0)
                return Step::HandOver;
            limit -= static_cast<uint64_t>(done);
            if (!m_progress.Advance(static_cast<uint64_t>(done)))
                return Step::Stopped;
        }
        return Step::Done;
    }

    // The kernel cannot copy between these files at all (another file
    // system on an old kernel, a file system without support, no such call).
    static bool Refused(int error)
    {
        return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    }

    Failure CopyInBlocks(int in, int out, uint64_t limit, bool* ended, int* error)
    {
        if (!m_buffer)
            m_buffer = std::make_unique<char[]>(kBlock);
        while (limit > 0) {
            int want = static_cast<int>(std::min<uint64_t>(limit, kBlock));
            int got = FsRead(in, m_buffer.get(), want);
            if (got < 0) {
                *error = KeGetError();
                return Failure::Read;
            }
            if (got == 0) {
                *ended = true;
                return Failure::None;
            }
            if (FsWrite(out, m_buffer.get(), got) != got) {
                *error = KeGetError();
                return Failure::Write;
            }
            limit -= static_cast<uint64_t>(got);
            if (!m_progress.Advance(static_cast<uint64_t>(got)))
                return Failure::Cancelled;
        }
        return Failure::None;
    }

    std::unique_ptr<char[]> m_buffer;
    Progress& m_progress;
    bool m_kernel = true;
};

// A file read once from start to end: the system may read far ahead.
int OpenToRead(const std::string& path)
{
    int handle = FsOpen(path.c_str(), kReadMode, 0);
    if (handle >= 0)
        posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
    return handle;
}

// The first piece name of the split that is taken, or "".
std::string TakenPiece(const SplitRequest& request, uint64_t count)
{
    for (uint64_t n = 0; n < count; ++n) {
        std::string name = PieceName(request.base, static_cast<uint32_t>(n));
        // Opened without access: only looked for.
        File probe(FsOpen(name.c_str(), kFsOpenExisting, 0));
        if (probe.IsOpen())
            return name;
    }
    return {};
}

} // namespace

int64_t SizeOf(const std::string& path, int* error)
{
    File file(FsOpen(path.c_str(), kReadMode, 0));
    int64_t size = file.IsOpen() ? FsSeek(file.Handle(), 0, kFsFromEnd) : -1;
    if (size < 0)
        *error = KeGetError();
    return size;
}

Outcome Split(const SplitRequest& request, Progress& progress)
{
    int error = 0;
    File source(OpenToRead(request.source));
    int64_t size = source.IsOpen() ? FsSeek(source.Handle(), 0, kFsFromEnd) : -1;
    if (size < 0 || FsSeek(source.Handle(), 0, kFsFromStart) != 0)
        return Failed(Failure::OpenSource, request.source, KeGetError(), 0);
    if (static_cast<uint64_t>(size) < request.pieceSize)
        return Failed(Failure::TooSmall, request.source, 0, 0);
    std::string taken
        = TakenPiece(request, PieceCount(static_cast<uint64_t>(size), request.pieceSize));
    if (!taken.empty())
        return Failed(Failure::TargetExists, taken, kFileExistsError, 0);

    Copier copier(progress);
    uint32_t written = 0;
    for (bool ended = false; !ended;) {
        // A file that shrank since it was measured makes no empty piece.
        if (written > 0 && copier.AtEnd(source.Handle(), &error))
            break;
        if (error != 0)
            return Failed(Failure::Read, request.source, error, written);
        std::string name = PieceName(request.base, written);
        Target piece;
        if (!piece.Create(name, request.attributes, &error))
            return Failed(error == kFileExistsError ? Failure::TargetExists : Failure::CreateTarget,
                name, error, written);
        progress.Begin(request.source, name, request.pieceSize);
        Failure failure
            = copier.Copy(source.Handle(), piece.Handle(), request.pieceSize, &ended, &error);
        if (failure == Failure::None && !piece.Complete(&error))
            failure = Failure::Write;
        if (failure != Failure::None)
            return Failed(
                failure, failure == Failure::Read ? request.source : name, error, written);
        ++written;
    }
    return Outcome { Failure::None, {}, 0, written };
}

Outcome Join(const std::vector<std::string>& inputs, const std::string& output, Progress& progress)
{
    int error = 0;
    Target joined;
    if (!joined.Create(output, 0, &error))
        return Failed(error == kFileExistsError ? Failure::TargetExists : Failure::CreateTarget,
            output, error, 0);
    Copier copier(progress);
    uint32_t written = 0;
    for (const std::string& input : inputs) {
        File file(OpenToRead(input));
        if (!file.IsOpen())
            return Failed(Failure::OpenSource, input, KeGetError(), written);
        progress.Begin(input, output, 0);
        bool ended = false;
        Failure failure = copier.Copy(file.Handle(), joined.Handle(), UINT64_MAX, &ended, &error);
        if (failure != Failure::None)
            return Failed(failure, failure == Failure::Read ? input : output, error, written);
        ++written;
    }
    if (!joined.Complete(&error))
        return Failed(Failure::Write, output, error, written);
    return Outcome { Failure::None, {}, 0, written };
}

} // namespace filesplit
