/*
 * Handles the scratch places that archive work goes through. ExtractedTree makes a hidden
 * directory with a random name, open to the user alone. It deletes symbolic links that point
 * outside that directory, and the destructor removes the whole tree. MoveOut passes a list of
 * names to the local file system module, which moves them to their destination. ListFile writes
 * names one per line into a new temporary file, which its destructor deletes.
 */
#include "ExtractedTree.h"

#include "ArchiveHost.h"
#include "vantor/Fs.h"
#include "vantor/Util.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Random names clash so rarely that this many in a row means something
// else is wrong.
constexpr int kTries = 100;

// Whether `target`, read from a link at `link` (relative to the tree's
// root), stays inside the tree.
bool StaysInside(const fs::path& link, const fs::path& target)
{
    if (target.is_absolute())
        return false;
    fs::path resolved = (link.parent_path() / target).lexically_normal();
    // For a link at "d/l", the target "../../etc" resolves to "../etc", whose first element is
    // "..", so it leads out. The target "../x" resolves to "x" and stays inside. An empty result
    // also counts as inside.
    return resolved.empty() || *resolved.begin() != "..";
}

} // namespace

bool Exists(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow the link, so a link whose target is missing still counts as
    // existing. An error gives false.
    return fs::exists(fs::symlink_status(path, error));
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

void MoveOut(const std::string& directory, const std::vector<std::string>& names,
    const std::string& destination, uint32_t flags)
{
    const PluginRecord& local = LocalModule();
    if (local.VOpenPlugin == nullptr || names.empty())
        return;
    VInstance instance = local.VOpenPlugin(flags | kOpQuiet, 0, nullptr);
    if (instance == nullptr)
        return;
    // Files are fetched only when setting the directory returns 0. The instance is closed in
    // either case.
    if (local.VSetDirectory(instance, directory.c_str(), kOpQuiet) == 0) {
        std::vector<FileEntry> entries(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            entries[i] = {};
            entries[i].size = sizeof(FileEntry);
            // The entries point into the strings of `names`, so `names` must stay unchanged until
            // VGetFiles returns.
            entries[i].name = const_cast<char*>(names[i].c_str());
            entries[i].attributes
                = IsDirectory(directory + "/" + names[i]) ? kFileDirectory : kFileArchive;
        }
        local.VGetFiles(instance, entries.data(), static_cast<int>(entries.size()),
            destination.c_str(), (flags & ~kOpQuiet) | kOpMove, 0);
    }
    local.VClosePlugin(instance);
}

ExtractedTree::~ExtractedTree()
{
    std::error_code error;
    // m_path stays empty unless Create succeeded, so a tree that was never made removes nothing.
    // Errors from remove_all are ignored.
    if (!m_path.empty())
        fs::remove_all(m_path, error);
}

bool ExtractedTree::Create(const std::string& parent)
{
    for (int i = 0; i < kTries; ++i) {
        // The leading dot hides the directory. AddRandomName adds its random name after the dot.
        char name[32] = ".";
        AddRandomName(name);
        // The root case avoids a path that starts with two slashes.
        std::string path = parent == "/" ? "/" + std::string(name) : parent + "/" + name;
        // mkdir fails with EEXIST when the name is taken, and then another name is tried. Any
        // other error ends the attempt at once. Mode 0700 keeps the directory private to the user.
        if (mkdir(path.c_str(), 0700) == 0) {
            m_path = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

std::vector<std::string> ExtractedTree::RemoveLinksLeadingOut() const
{
    std::vector<std::string> removed;
    std::error_code error;
    fs::recursive_directory_iterator it(m_path, error), end;
    // Every call in the loop shares `error`, so the first failure of any of them ends the walk.
    for (; !error && it != end; it.increment(error)) {
        if (!it->is_symlink(error))
            continue;
        // The link's path relative to the root is used both for the StaysInside check and for the
        // list of removed links.
        fs::path relative = it->path().lexically_relative(m_path);
        if (StaysInside(relative, fs::read_symlink(it->path(), error)))
            continue;
        removed.push_back(relative.string());
        fs::remove(it->path(), error);
    }
    return removed;
}

ListFile::~ListFile()
{
    if (!m_path.empty())
        FsKill(m_path.c_str());
}

bool ListFile::Write(const std::vector<std::string>& names)
{
    char path[4096];
    // The 16 bytes held back leave room for the slash and the random name added after the path.
    if (FsGetTempPath(path, sizeof path - 16) != 0)
        return false;
    AddEndSlash(path);
    AddRandomName(path);
    int handle = FsOpen(path, kFsCreateNew | kFsWrite, 0);
    if (handle < 0)
        return false;
    // The path is recorded only after the file is opened, and it is kept even if the write fails,
    // so the destructor deletes exactly the file this object created.
    m_path = path;
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    // The whole text goes out in one write. Success requires every byte to be written.
    bool written = FsWrite(handle, text.data(), static_cast<int>(text.size()))
        == static_cast<int>(text.size());
    FsClose(handle);
    return written;
}
