// One run of FS_VDeleteFiles: deletes the entries of a directory, the last
// first, whole trees included, asking about read-only files and non-empty
// directories as the flags say and reporting each failure in an error box
// that lets the user retry, skip it or cancel the job.
//
// Nothing is ever followed through a symbolic link: a link is deleted
// itself, never what it leads to, and a tree is walked entry by entry
// through directory descriptors (FsTreeWalk).
#pragma once

#include "fsmodule/FsTreeWalk.h"
#include "res/ResIds.h"
#include "vantor/Plugin.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

class FsJobWindow;

class FsDeleteJob {
public:
    FsDeleteJob(std::string directory, const FileEntry* entries, int count, uint32_t flags,
        FsJobWindow& window);

    // The worker: deletes, then closes the window.
    void Run();
    // Stops before the next entry (from any thread).
    void Cancel() { m_cancelled = true; }

    // What a step of the deletion reports: done, or failed with the error
    // code set, or found that the entry has gone already.
    enum class Step { Done, Failed, Gone };

    // A question about an entry, and the flags that answer it for all.
    struct Question {
        StringId text;
        uint32_t defaultButton;
        uint32_t yesToAll;
        uint32_t noToAll;
    };

private:
    bool Stopped();
    void DeleteEntry(const std::string& name);
    void DeleteFile(const std::string& name, const std::string& path, const struct stat& info);
    void DeleteTree(const std::string& name, const std::string& path);
    bool Enter(const std::string& name, const std::string& path);
    void LeaveAndRemove();
    bool Confirm(const std::string& path, const Question& question);
    int Ask(const std::string& path, StringId text, uint32_t defaultButton);
    bool Attempt(const std::string& path, const std::function<Step()>& step);

    std::string m_directory;
    const FileEntry* m_entries;
    int m_count;
    uint32_t m_flags;
    FsJobWindow& m_window;
    FsTreeWalk m_stack { FsTreeWalk::Mounts::Refuse };
    // The error codes the user answered with Skip all.
    std::vector<int> m_skipped;
    std::atomic<bool> m_cancelled { false };
};
