// One run of FS_VGetFiles or FS_VPutFiles: copies or moves files and whole
// trees to a destination (a directory ending in "/", a new name, or a name
// mask), asking before it replaces a file, and reporting each failure in an
// error box that lets the user retry the step, skip the entry or cancel the
// job.
//
// Nothing that was there is lost on the way:
// - a file is copied into a new private file beside its target, which
//   takes the target's name (replacing the old file in one step) only once
//   the copy is complete, closed and has the source's permission bits and
//   times; a copy that fails, is skipped or cancelled leaves the old target
//   as it was and its partial copy is removed;
// - a move renames when source and target are on one file system, and
//   otherwise deletes a source only after its copy took its place; a
//   directory moved that way goes only when everything in it went;
// - a symbolic link is copied as a link, never followed, so no loop of
//   links is walked; a FIFO is made anew, and a socket or device is never
//   opened but reported;
// - a directory is never copied into itself or below itself, nor a file
//   onto itself.
#pragma once

#include "vantor/Plugin.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

class FsCopyTemporary;
class FsJobWindow;
class VCopyDlg;
struct FsBox;

// Bits of the flags word that the copy engine keeps while its job runs,
// besides kOpQuiet, kOpMove and kOpSkipReadOnly (FsModule.h).
inline constexpr uint32_t kOpApiCopy = 0x20000000; // let the kernel copy (the ApiCopy setting)
inline constexpr uint32_t kOpSkipExisting = 0x10000000; // answered Skip all: keep every target
inline constexpr uint32_t kOpReplaceAll = 0x80; // answered All: replace every target
inline constexpr uint32_t kOpReplaceReadOnly = 0x08; // answered All for read-only targets

struct FsCopySource {
    std::string path; // absolute
    uint64_t size = 0; // what the caller counted for it in the total
};

class FsCopyJob {
public:
    // `destination` is absolute; it ends in "/" when it is a directory to
    // copy into. Without a dialog the job shows no progress.
    FsCopyJob(std::vector<FsCopySource> sources, std::string destination, uint32_t flags,
        uint64_t total, std::atomic<bool>& cancelled, FsJobWindow& window, VCopyDlg* dialog);

    // The worker: copies, then closes the window.
    void Run();

    // What became of an entry.
    enum class Outcome { Done, Skipped, Stopped };

private:
    struct Target;

    bool Stopped();
    // Makes the directory the destination names, when it is missing.
    bool PrepareDestination();
    bool Quiet() const { return (m_flags & kOpQuiet) != 0; }
    bool Moving() const { return (m_flags & kOpMove) != 0; }
    Outcome CopyEntry(const std::string& source, const std::string& destination, uint64_t size);

    // Directories (FsCopyJobTree.cpp).
    Outcome CopyTree(const std::string& source, const struct stat& info, const std::string& target,
        uint64_t size);
    Outcome CopyContents(const std::string& source, const std::string& target);
    Outcome MakeTargetDirectory(const std::string& target, bool& created);
    bool IsInside(const struct stat& directory, const std::string& path) const;

    // Files (FsCopyJobFile.cpp).
    Outcome CopyFile(const std::string& source, const struct stat& info, const std::string& target);
    Outcome ConfirmReplace(const std::string& target, const struct stat& existing);
    Outcome CopyThroughTemporary(const std::string& source, const struct stat& info,
        const std::string& target, bool replace);
    Outcome MakeCopy(const std::string& source, const struct stat& info, const std::string& target,
        FsCopyTemporary& temporary);
    int RunCopy(
        const std::string& source, const std::string& copy, uint32_t copyFlags, uint64_t size);
    Outcome DeleteSource(const std::string& source);

    // True for a call that returned 0; else false, with the error code set
    // from errno for `path`.
    static bool Check(int result, const std::string& path);
    static bool SameFile(const struct stat& first, const struct stat& second);
    // Whether `target` would be made on the source's file system.
    static bool SameDevice(const struct stat& source, const std::string& target);

    // Questions and failures.
    int Ask(const FsBox& box);
    Outcome Answer(int answer, uint32_t yesToAll, uint32_t noToAll);
    Outcome Refuse(const std::string& path, int text);
    Outcome Attempt(const std::string& path, uint32_t buttons, const std::function<bool()>& step);
    Outcome Retry(const std::string& path, uint32_t buttons, const std::function<bool()>& step);
    void ShowProgress(uint64_t copied, uint64_t fileSize, bool now);

    std::vector<FsCopySource> m_sources;
    std::string m_destination;
    uint32_t m_flags;
    uint64_t m_total;
    uint64_t m_done = 0;
    uint32_t m_start;
    std::atomic<bool>& m_cancelled;
    FsJobWindow& m_window;
    VCopyDlg* m_dialog;
    // The source directories being copied, from the outermost in: a
    // directory met again below itself (through a mount) is not entered.
    std::vector<std::pair<dev_t, ino_t>> m_open;
};
