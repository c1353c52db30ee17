// PanelLevels: the levels a file panel has suspended. Entering a file that
// a module accepts suspends the module shown (its instance, and the row
// the cursor was on) and shows the new one above it; leaving that level
// resumes the one below. A file inside a module is entered through a
// temporary copy in a private directory: the copy lives as long as the
// level opened from it, and leaving that level puts a copy that was
// written into back into its module before the directory goes.
#pragma once

#include "vantor/Plugin.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PanelLevels {
public:
    struct Level {
        PluginRecord module {};
        VInstance instance = nullptr;
        int moduleIndex = -1;
        // The row the cursor goes back to.
        std::string cursorName;
        // The temporary copy the level above was opened from; "" when that
        // was a file of the local file system, which is never removed.
        std::string temporaryCopy;
    };
    // Moves a copy that was written into back into the module shown again;
    // false when the copy is still there (the user has been told where).
    using PutBack = std::function<bool(const std::string& copy)>;

    PanelLevels() = default;
    // As CloseAll.
    ~PanelLevels();
    PanelLevels(const PanelLevels&) = delete;
    PanelLevels& operator=(const PanelLevels&) = delete;

    int Depth() const { return static_cast<int>(m_levels.size()); }
    bool Empty() const { return m_levels.empty(); }

    // Suspends `level` under a new one. Entering the first level starts
    // with nothing written.
    void Push(Level level);
    // Takes the top level off, to be shown again; not on an empty stack.
    Level Pop();
    // Something was put, made or deleted in a level: copies left from now
    // on go back into their modules.
    void MarkWritten() { m_written = true; }
    bool Written() const { return m_written; }
    // Ends the temporary copy of a level just left (the `temporaryCopy` of
    // the level Pop gave back, now shown again): put back first when
    // something was written, then removed with its directory unless the
    // put back failed.
    void LeaveCopy(const std::string& copy, const PutBack& putBack);
    // Closes every suspended instance, top down, without showing any again:
    // for a panel that goes away without leaving its levels. Copies are
    // removed unless something was written, which nothing can put back any
    // more: those stay where they are rather than lose the changes.
    void CloseAll();

    // Copies `entry` out of `instance` into a new private directory, with
    // the module's operation `flags` (kOpQuiet: no progress window): the
    // copy's path, or "" when it could not be made.
    static std::string CopyOut(
        const PluginRecord& module, VInstance instance, const FileEntry& entry, uint32_t flags);
    // The private directory a copy that CopyOut made lies in.
    static std::string DirectoryOf(const std::string& copy);
    // Removes a copy that CopyOut made, with its directory.
    static void RemoveCopy(const std::string& copy);

private:
    std::vector<Level> m_levels;
    bool m_written = false;
};
