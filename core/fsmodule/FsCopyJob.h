// One run of FS_VGetFiles or FS_VPutFiles: copies or moves files and whole
// trees to a destination (a directory ending in "/", a new name, or a name
// mask), asking before it replaces a file, and reporting each failure in an
// error box that lets the user retry the step, skip the entry or cancel the
// job.
//
// Nothing that was there is lost on the way:
// - a file is copied into a new private file beside its target, which
//   takes the target's name (replacing the old file in one step) only once
//   the copy is complete and closed; a copy that fails, is skipped or
//   cancelled leaves the old target as it was and its partial copy is
//   removed. A complete copy keeps its name even when its permission bits
//   or times cannot be set: that is reported;
// - a source that changed its length while it was copied is reported, and
//   a move asks before it deletes such a source;
// - a move renames when source and target are on one file system, and
//   otherwise deletes a source only after its copy took its place; a
//   directory moved that way goes only when everything in it went;
// - a symbolic link is copied as a link, never followed, so no loop of
//   links is walked; a FIFO is made anew, and a socket or device is never
//   opened but reported;
// - a directory is never copied into itself or below itself, nor a file
//   onto itself.
//
// The job copies on its own thread, file after file; the window shows how
// far it is and may stop it between two blocks of a file.
#pragma once

#include "fsmodule/FsTreeWalk.h"
#include "res/ResIds.h"
#include "vantor/Plugin.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <utility>
#include <vector>

class FsCopyTemporary;
class FsJobWindow;
class VCopyDlg;
struct FsBox;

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
    class Watch;
    struct Level;
    struct Contents;

    bool Stopped();
    // Makes the directory the destination names, when it is missing.
    bool PrepareDestination();
    bool Quiet() const { return (m_flags & kOpQuiet) != 0; }
    bool Moving() const { return (m_flags & kOpMove) != 0; }
    Outcome CopyEntry(const std::string& source, const std::string& destination, uint64_t size);

    // Directories (FsCopyJobTree.cpp).
    Outcome CopyTree(const std::string& source, const struct stat& info, const std::string& target,
        uint64_t size);
    Outcome Enter(FsTreeWalk& walk, std::vector<Level>& levels, const std::string& name,
        const struct stat& info, const std::string& target);
    Outcome Leave(FsTreeWalk& walk, std::vector<Level>& levels);
    Outcome CopyItem(FsTreeWalk& walk, std::vector<Level>& levels, const FsTreeItem& item);
    Outcome MakeTargetDirectory(const std::string& target, bool& created);
    bool IsInside(const struct stat& directory, const std::string& path) const;

    // Files (FsCopyJobFile.cpp).
    Outcome CopyFile(const std::string& source, const struct stat& info, const std::string& target,
        bool sameDevice);
    Outcome ConfirmReplace(const std::string& target, const struct stat& existing);
    Outcome CopyThroughTemporary(const std::string& source, const struct stat& info,
        const std::string& target, bool replace);
    Outcome MakeCopy(const std::string& source, const struct stat& info, const std::string& target,
        FsCopyTemporary& temporary, Contents& contents);
    Outcome CopyContents(const std::string& source, const std::string& target,
        FsCopyTemporary& temporary, Contents& contents);
    Outcome Finish(const std::string& source, const std::string& target, const Contents& contents);
    Outcome DeleteSource(const std::string& source);
    // Removes what copies that were cut short (the program was killed) left
    // in `directory`, once per directory and job.
    void ClearLeftovers(const std::string& directory);

    // True for a call that returned 0; else false, with the error code set
    // from errno for `path`.
    static bool Check(int result, const std::string& path);
    static bool SameFile(const struct stat& first, const struct stat& second);
    // Whether `target` would be made on the source's file system.
    static bool SameDevice(const struct stat& source, const std::string& target);

    // Questions and failures.
    int Ask(const FsBox& box);
    Outcome Answer(int answer, uint32_t yesToAll, uint32_t noToAll);
    Outcome Refuse(const std::string& path, StringId text);
    Outcome Attempt(const std::string& path, uint32_t buttons, const std::function<bool()>& step);
    // The error box; `lead`, when not 0, is a text said before the error's.
    Outcome Retry(
        const std::string& path, uint32_t buttons, const std::function<bool()>& step, int lead = 0);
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
    // The kinds of failure the user answered with Skip all: error codes
    // (with the text said before them), and the texts of what cannot be
    // done at all.
    std::vector<std::pair<int, int>> m_skippedErrors;
    std::vector<StringId> m_skippedTexts;
    // The directories whose leftovers were looked for, and those this job
    // made (which have none).
    std::unordered_set<std::string> m_cleared;
};
