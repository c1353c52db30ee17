// A private directory for copies of files that live inside a module: made
// under the program's temporary path with a random name, created
// exclusively with mode 0700, and removed with everything in it.
#pragma once

#include <string>
#include <string_view>

class TemporaryDirectory {
public:
    TemporaryDirectory() = default;
    // Removes the directory unless it was released.
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // Makes a new directory; false (with the thread's error code) when there
    // is no temporary path or no directory could be made.
    bool Create();
    // The directory, without "/" at its end; empty before Create.
    const std::string& Path() const { return m_path; }
    // The path of `name` inside the directory.
    std::string PathOf(std::string_view name) const;
    // Keeps the directory on disk: its owner removes it later with Remove.
    void Release() { m_path.clear(); }

    // Removes `directory` and what it holds, first stepping the process's
    // current directory out of it when it is inside.
    static void Remove(const std::string& directory);

private:
    std::string m_path;
};

// Whether anything (a file, a directory...) is at `path`.
bool FileExists(const std::string& path);
