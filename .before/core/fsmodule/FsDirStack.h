// The directories a tree deletion stands in, from the one it started in
// down to the one it empties now, each with the names still to be done.
//
// Every step goes through the descriptor of the directory above, never
// through a path, so a symbolic link is never followed and a path may grow
// longer than the kernel would take. Only the lowest levels keep their
// descriptors open; a level above them is opened again through ".." (and
// checked to be the same directory) when the deletion climbs back to it, so
// a deep tree uses neither the stack nor all descriptors.
#pragma once

#include "platform/FsFd.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct FsDirLevel {
    FsFd fd;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name; // within the level above
    std::string path; // for the user's eyes
    std::vector<std::string> names; // still to be done, the last first
};

class FsDirStack {
public:
    // Levels that keep their descriptors open.
    static constexpr size_t kOpenLevels = 32;

    // Opens the directory the deletion starts in; 0 or an error code.
    int Start(const std::string& path);
    bool Started() const { return m_base.IsOpen(); }

    // The directory the current entries are in: the lowest level, or the
    // starting directory when there is none.
    int CurrentFd() const;
    dev_t CurrentDevice() const;
    const std::string& CurrentPath() const;

    // Opens directory `name` of the current directory and reads its names;
    // 0 or an error code. A directory on another file system (a mount
    // point) is not entered: 170.
    int Push(const std::string& name);
    size_t Depth() const { return m_levels.size(); }
    FsDirLevel& Top() { return m_levels.back(); }
    // The descriptor of the directory that holds the lowest level, opened
    // again when needed; -1 (and the error code set) when that fails.
    int ParentFd();
    void Pop();
    void Clear() { m_levels.clear(); }

private:
    FsFd m_base;
    dev_t m_baseDevice = 0;
    std::string m_basePath;
    std::vector<FsDirLevel> m_levels;
    size_t m_firstOpen = 0;
};
