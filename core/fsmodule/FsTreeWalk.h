// The one way module 0 walks down a tree of directories, to count its
// sizes, copy it or delete it: the directories it stands in, from the one
// it started in down to the lowest, each with the entries still to be done.
//
// Every step goes through the descriptor of the directory above, never
// through a path, so a symbolic link is never followed and a path may grow
// longer than the kernel would take. Only the lowest levels keep their
// descriptors open; a level above them is opened again through ".." (and
// checked to be the same directory) when the walk climbs back to it, so a
// deep tree uses neither the stack nor all descriptors. A directory that is
// open on the way down already (met again through a mount) is not entered,
// so no walk is endless.
//
// A directory's entries are read once, when it is entered, with the types
// the file system tells (no look at each entry).
#pragma once

#include "platform/FsFd.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct FsTreeItem {
    std::string name;
    unsigned char type = 0; // DT_DIR, DT_REG, DT_LNK ...; DT_UNKNOWN when not told
};

struct FsTreeLevel {
    FsFd fd;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name; // within the level above
    std::string path; // for the user's eyes
    std::vector<FsTreeItem> items; // still to be done, the last first
};

class FsTreeWalk {
public:
    // Whether directories on other file systems (mount points) are entered.
    enum class Mounts { Enter, Refuse };
    // Levels that keep their descriptors open.
    static constexpr size_t kOpenLevels = 32;
    // What Push answers for a directory that is open on the way down
    // already; no error code of the file services.
    static constexpr int kMetAgain = -3;

    explicit FsTreeWalk(Mounts mounts)
        : m_mounts(mounts)
    { }

    // Opens the directory the walk starts in; 0 or an error code.
    int Start(const std::string& path);
    bool Started() const { return m_base.IsOpen(); }

    // The directory the current entries are in: the lowest level, or the
    // starting directory when there is none.
    int CurrentFd() const;
    dev_t CurrentDevice() const;
    const std::string& CurrentPath() const;
    // The current directory's path and `name` in it.
    std::string PathOf(const std::string& name) const;

    // Opens directory `name` of the current directory and reads its
    // entries; 0 or an error code. With Mounts::Refuse, a directory on
    // another file system is not entered: 170.
    int Push(const std::string& name);
    size_t Depth() const { return m_levels.size(); }
    FsTreeLevel& Top() { return m_levels.back(); }
    // Takes the next entry of the lowest level; false when none is left.
    bool Next(FsTreeItem& item);
    // The descriptor of the directory that holds the lowest level, opened
    // again when needed; -1 (and the error code set) when that fails.
    int ParentFd();
    void Pop();
    void Clear() { m_levels.clear(); }

private:
    bool IsOpenAlready(const struct stat& info) const;

    Mounts m_mounts;
    FsFd m_base;
    dev_t m_baseDevice = 0;
    ino_t m_baseInode = 0;
    std::string m_basePath;
    std::vector<FsTreeLevel> m_levels;
    size_t m_firstOpen = 0;
};
