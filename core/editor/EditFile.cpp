#include "editor/EditFile.h"

#include "platform/FsSafeWrite.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr uint32_t kReadMode = kFsOpenExisting | kFsRead | kFsShareRead;
constexpr size_t kChunk = 1 << 20;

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

// The whole file, read until its end even when it grows meanwhile.
bool ReadAll(int fd, std::unique_ptr<char[]>* bytes, size_t* size)
{
    int64_t expected = FsSeek(fd, 0, kFsFromEnd);
    if (expected < 0 || FsSeek(fd, 0, kFsFromStart) != 0)
        return false;
    size_t capacity = static_cast<size_t>(expected) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    size_t used = 0;
    for (;;) {
        if (used == capacity) {
            auto bigger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(bigger.get(), buffer.get(), used);
            buffer = std::move(bigger);
            capacity *= 2;
        }
        int want = static_cast<int>(std::min(capacity - used, kChunk));
        int got = FsRead(fd, buffer.get() + used, want);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    *bytes = std::move(buffer);
    *size = used;
    return true;
}

} // namespace

LoadResult LoadEditText(const char* path, EditText* text, size_t unitSize)
{
    Handle file(FsOpen(path, kReadMode, 0));
    if (file.Get() < 0)
        return KeGetError() == KeErr::FileNotFound ? LoadResult::Missing : LoadResult::Failed;
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    try {
        if (!ReadAll(file.Get(), &bytes, &size))
            return LoadResult::Failed;
        *text = EditText::FromBytes(std::move(bytes), size, unitSize);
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
