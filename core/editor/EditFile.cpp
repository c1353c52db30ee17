#include "editor/EditFile.h"

#include "platform/FsSafeWrite.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

constexpr uint32_t kReadMode = kFsOpenExisting | kFsRead | kFsShareRead;
// Small enough that the bytes of one read are still in the cache when they
// are split.
constexpr size_t kChunk = 256 << 10;

class Handle {
public:
    explicit Handle(int fd)
        : m_fd(fd)
    { }
    ~Handle()
    {
        if (m_fd >= 0)
            FsClose(m_fd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The whole file, read until its end even when it grows meanwhile, split
// into lines as it comes in.
bool ReadAll(int fd, size_t unitSize, EditText* text)
{
    int64_t expected = FsSeek(fd, 0, kFsFromEnd);
    if (expected < 0 || FsSeek(fd, 0, kFsFromStart) != 0)
        return false;
    ByteBlock buffer = ByteBlock::Allocate(static_cast<size_t>(expected) + 1);
    LineSplitter split(unitSize);
    size_t used = 0;
    for (;;) {
        if (used == buffer.Size()) {
            ByteBlock bigger = ByteBlock::Allocate(buffer.Size() * 2);
            std::memcpy(bigger.Data(), buffer.Data(), used);
            buffer = std::move(bigger);
            // The lines cut so far point into the old block.
            split = LineSplitter(unitSize);
        }
        int want = static_cast<int>(std::min(buffer.Size() - used, kChunk));
        int got = FsRead(fd, buffer.Data() + used, want);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
        split.Feed({ buffer.Data(), used });
    }
    *text = EditText::FromSplit(std::move(buffer), used, std::move(split));
    return true;
}

} // namespace

LoadResult LoadEditText(const char* path, EditText* text, size_t unitSize)
{
    Handle file(FsOpen(path, kReadMode, 0));
    if (file.Get() < 0)
        return KeGetError() == KeErr::FileNotFound ? LoadResult::Missing : LoadResult::Failed;
    try {
        if (!ReadAll(file.Get(), unitSize, text))
            return LoadResult::Failed;
    } catch (const std::exception&) {
        // No memory for the file, or a line longer than a line may be.
        KeSetError(KeErr::NotEnoughMemory);
        return LoadResult::Failed;
    }
    KeSetError(KeErr::Success);
    return LoadResult::Loaded;
}

int SaveEditText(const EditText& text, const char* path)
{
    FsSafeWrite save;
    if (save.Begin(path, text.ByteSize()) != 0)
        return -1;
    // Lines not edited still lie in the bytes read, each followed by its
    // line end: a run of them goes out in one write, straight from there.
    const char* run = nullptr;
    size_t runSize = 0;
    bool written = true;
    auto flushRun = [&] {
        written = runSize == 0 || save.Write(run, runSize) == 0;
        runSize = 0;
    };
    text.Lines().ForEach(0, [&](const EditLine& line) {
        std::string_view end = text.EndBytes(line.End());
        if (!line.IsOwned()) {
            if (runSize > 0 && line.Text().data() != run + runSize)
                flushRun();
            if (runSize == 0)
                run = line.Text().data();
            runSize += line.Size() + end.size();
        } else {
            flushRun();
            written = written && save.Write(line.Text().data(), line.Size()) == 0
                && save.Write(end.data(), end.size()) == 0;
        }
        return written;
    });
    if (written)
        flushRun();
    return written ? save.Commit() : -1;
}
