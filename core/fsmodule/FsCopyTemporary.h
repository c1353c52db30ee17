// The name a copy is made under until it is complete: hidden, drawn at
// random in the target's directory (so that the copy takes the target's
// name by a rename), and never a name that is taken. What is made under it
// is the copy's own, and goes again unless it took the target's name.
//
// A program that is killed leaves its copy behind under such a name. A
// file being filled is locked by the copy that fills it, so a later copy
// into the same directory can tell an abandoned one and remove it.
#pragma once

#include <functional>
#include <string>

class FsCopyTemporary {
public:
    explicit FsCopyTemporary(std::string directory);
    ~FsCopyTemporary();
    FsCopyTemporary(const FsCopyTemporary&) = delete;
    FsCopyTemporary& operator=(const FsCopyTemporary&) = delete;

    // Makes something under a new name with `make`, which creates `path`
    // exclusively and returns 0 or an error code. A name that is taken (80)
    // gives way to another. False with the error code set when it fails.
    bool Make(const std::function<int(const std::string& path)>& make);
    bool Made() const { return m_made; }
    const std::string& Path() const { return m_path; }
    // What was made took another name: nothing is left to remove.
    void Release() { m_made = false; }

    // Marks the open file made under the name as being filled.
    static void Lock(int fd);
    // Removes the files that copies which were cut short left in
    // `directory`: named like these, locked by nobody, and not new.
    static void RemoveAbandoned(const std::string& directory);

private:
    std::string m_directory;
    std::string m_path;
    bool m_made = false;
};
