// The configuration file on disk: where it lives, reading it, replacing it
// so that a reader never sees half a file, setting a damaged one aside, and
// the lock that lets one process at a time change it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

class CfgFile {
public:
    struct Contents {
        int error = 0; // errno of a failed read, else 0
        std::string reason; // a failed read, in words
        mode_t mode = 0600; // permission bits a replacement keeps
        std::string text;
    };

    CfgFile(std::string directory, std::string name);

    const std::string& Path() const { return m_path; }
    const std::string& Name() const { return m_name; }

    // A missing file reads as empty.
    Contents Read() const;
    // Writes the text to a new file beside this one, syncs it and renames it
    // over this one. On failure the old file stays as it was and the new one
    // is removed. 0 or an errno.
    int Replace(std::string_view text, mode_t mode) const;
    // Renames the file to "<name>.<reason>-<date>-<time>" without replacing
    // any file; the new name, or empty with the errno in `error`.
    std::string SetAside(const char* reason, int& error) const;
    // Removes new files that a save killed before its rename left behind;
    // only while holding the lock, when no other save can be running.
    void RemoveStaleTemporaries() const;

private:
    std::string m_directory;
    std::string m_name;
    std::string m_path;
};

// Holds the lock file beside a configuration file while it lives.
class CfgFileLock {
public:
    explicit CfgFileLock(const CfgFile& file);
    ~CfgFileLock();
    CfgFileLock(const CfgFileLock&) = delete;
    CfgFileLock& operator=(const CfgFileLock&) = delete;

    // 0 when the lock is held, else an errno (EBUSY after waiting too long).
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// The directory of configuration files: $XDG_CONFIG_HOME/vantor, else
// $HOME/.config/vantor, else the same under the password database's home.
// Empty when no home directory is known.
std::string CfgDirectory();

// Creates the directory and its missing parents, each private (0700).
// 0 or an errno.
int CfgMakeDirectory(const std::string& path);

// For tests: called with the new file's path after it was written and synced
// and before it is renamed over the old one.
using CfgSaveHook = void (*)(const char* newPath);
void CfgSetBeforeRenameHook(CfgSaveHook hook);
