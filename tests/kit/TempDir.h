// A private directory under /tmp for the length of a test.
//
//   testkit::TempDir dir("fs-test");        // /tmp/vantor-fs-test-XXXXXX, 0700
//   std::ofstream(dir.Path("a.txt")) << "a";
//
// The directory and everything in it go at the end, also what a test made
// unreadable or unwritable on the way; Keep() leaves it for a look after a
// failure. Path() is empty when the directory could not be made.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace testkit {

class TempDir {
public:
    explicit TempDir(std::string_view tag = "test", mode_t mode = 0700);
    // Under `parent` instead of /tmp (another file system, say).
    TempDir(std::string_view parent, std::string_view tag, mode_t mode);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(std::string_view name) const { return m_path + "/" + std::string(name); }
    void Keep() { m_keep = true; }

private:
    std::string m_path;
    bool m_keep = false;
};

// Removes a tree, first giving back the rights a test took from its
// directories; true when nothing is left.
bool RemoveTree(const std::string& path);

} // namespace testkit
