// The work of a split and a join, apart from any window: the bytes are
// copied in steps (by the kernel where it can), every read and write is
// checked, the caller hears how far it is and may stop it, and a failure
// or a stop removes the file being written. Nothing that existed before is
// ever replaced or removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace filesplit {

// What ended the work, for the message the user gets.
enum class Failure {
    None,
    Cancelled,
    OpenSource, // the file to split or a file to join cannot be opened
    TooSmall, // the file to split is smaller than one piece
    TargetExists, // a piece or the joined file exists already
    CreateTarget, // a piece or the joined file cannot be created
    Read,
    Write,
};

struct Outcome {
    Failure failure = Failure::None;
    std::string path; // the file the failure is about
    int error = 0; // the file services' error code of the failing step
    uint32_t written = 0; // the pieces (or files joined) completed
};

// Hears how far the work is, from the thread that does it.
class Progress {
public:
    virtual ~Progress() = default;
    // Copying from `source` into `target` begins; `bytes` is how much it
    // will copy (at most).
    virtual void Begin(const std::string& source, const std::string& target, uint64_t bytes) = 0;
    // `bytes` more were written; false stops the work.
    virtual bool Advance(uint64_t bytes) = 0;
};

struct SplitRequest {
    std::string source; // the file to split
    std::string base; // pieces are base.000, base.001, ...
    uint64_t pieceSize = 0; // more than 0
    uint32_t attributes = 0; // the source's; kFsReadOnly makes read-only pieces
};

// The size of the file, or -1 with the error code of the failure.
int64_t SizeOf(const std::string& path, int* error);

// Cuts the source into pieces of pieceSize bytes, the last one shorter.
// Refuses to begin when a piece's name is taken; a failed or stopped split
// keeps the pieces it completed and removes the one it was writing.
Outcome Split(const SplitRequest& request, Progress& progress);

// Writes the inputs, in order, into the new file `output`; a failed or
// stopped join removes the output.
Outcome Join(const std::vector<std::string>& inputs, const std::string& output, Progress& progress);

} // namespace filesplit
