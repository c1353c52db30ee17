/*
 * Makes a private directory under the temporary path with a random name and mode 0700. It is
 * deleted, contents and all, when its owner is destroyed, unless Release cleared the path first.
 * Remove hands the deletion to a quiet instance of the file module, after moving the process's
 * current directory out of the tree.
 */
#include "panels/TemporaryDirectory.h"

#include "fsmodule/FsModule.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/Util.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int kPathSize = 4096;
// Random names clash so rarely that this many in a row means something
// else is wrong.
constexpr int kTries = 100;
constexpr uint32_t kRemoveAll = kOpQuiet | kOpDeleteReadOnly | kOpDeleteNonEmpty;

std::string ParentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "/a/b" gives "/a"; "/a", whose slash is at 0, and a path with no slash both give "/".
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

bool IsInside(const std::string& path, const std::string& directory)
{
    // The next character must be '/', so "/tmp/ab" is not inside "/tmp/a".
    return path == directory
        || (path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0
            && path[directory.size()] == '/');
}

} // namespace

TemporaryDirectory::~TemporaryDirectory()
{
    if (!m_path.empty())
        Remove(m_path);
}

// The file services make directories with the default permissions; these
// must be the user's alone, so the directory is made here.
bool TemporaryDirectory::Create()
{
    char base[kPathSize];
    if (FsGetTempPath(base, kPathSize - 16) != 0)
        return false;
    AddEndSlash(base);
    std::string prefix = base;
    for (int i = 0; i < kTries; ++i) {
        char name[16] = "";
        AddRandomName(name);
        std::string path = prefix + name;
        // mkdir never reuses an existing directory; only a taken name (EEXIST) earns another try.
        if (mkdir(path.c_str(), 0700) == 0) {
            m_path = path;
            KeSetError(0);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    KeSetErrno(errno);
    return false;
}

std::string TemporaryDirectory::PathOf(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

// Module 0 removes the tree, read-only copies and all, without asking.
void TemporaryDirectory::Remove(const std::string& directory)
{
    if (directory.empty() || directory == "/")
        return;
    char cwd[kPathSize] = "";
    std::string parent = ParentOf(directory);
    if (FsGetCwd(cwd, kPathSize) == 0 && IsInside(cwd, directory))
        FsSetCwd(parent.c_str());
    VInstance helper = FS_VOpenPlugin(kOpQuiet, 0, nullptr);
    if (helper == nullptr)
        return;
    // "/tmp/x" gives "x" after "/tmp/"; "/x", whose parent is "/", also gives "x".
    std::string name = directory.substr(parent == "/" ? 1 : parent.size() + 1);
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.name = name.data();
    if (FS_VSetDirectory(helper, parent.c_str(), kOpQuiet) == 0)
        FS_VDeleteFiles(helper, &entry, 1, kRemoveAll);
    FS_VClosePlugin(helper);
}

bool FileExists(const std::string& path)
{
    // No access flags are asked for: success only shows that something at the path could be
    // opened.
    int fd = FsOpen(path.c_str(), kFsOpenExisting, 0);
    if (fd >= 0)
        FsClose(fd);
    return fd >= 0;
}
