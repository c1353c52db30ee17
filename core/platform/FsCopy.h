// Inside the file services: the bytes of one open file copied into another
// on the calling thread, which FsCopy runs on a thread of its own and the
// copy engine runs on its job's thread, file after file.
#pragma once

#include <cstdint>
#include <sys/stat.h>

// The buffer for copying `remaining` bytes: a hundredth of them, in whole
// 128 KiB, but no less than 128 KiB and no more than 1 MiB.
uint32_t FsCopyBufferSize(uint64_t remaining);

// Asked between the blocks of a copy whether to go on, and told how many
// bytes have been copied so far.
class FsCopyWatch {
public:
    virtual bool Go(uint64_t copied) = 0;

protected:
    ~FsCopyWatch() = default;
};

// How a copy of contents ended.
struct FsCopyEnd {
    int error = 0; // 0, or the error code (the calling thread's error code too)
    bool atDestination = false; // the error came from writing, not from reading
    bool stopped = false; // the watcher stopped it between two blocks
    uint64_t copied = 0; // bytes copied by this call (holes not counted)
    uint64_t length = 0; // the source's length where the copy found its end
};

// Copies regular file `from`, which fstat told `info` of, into regular file
// `to`, from byte `offset` on (what `to` holds before it is kept), until the
// end the source has by then; a source that grows or shrinks meanwhile
// shows in `length`. Holes of a sparse source stay holes. The kernel
// copies block by block where the file systems let it, the loop reads and
// writes where they do not; kFsCopyKernel gives the kernel larger steps.
FsCopyEnd FsCopyContents(
    int from, const struct stat& info, int to, uint64_t offset, uint32_t flags, FsCopyWatch& watch);
