// Making and removing private directories.
#include "TempDir.h"

#include <filesystem>
#include <sys/stat.h>

namespace testkit {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view tag, mode_t mode)
    : TempDir("/tmp", tag, mode)
{ }

TempDir::TempDir(std::string_view parent, std::string_view tag, mode_t mode)
{
    std::string pattern = std::string(parent) + "/vantor-" + std::string(tag) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    chmod(pattern.c_str(), mode);
    m_path = pattern;
}

TempDir::~TempDir()
{
    if (!m_keep && !m_path.empty())
        RemoveTree(m_path);
}

bool RemoveTree(const std::string& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (!fs::exists(fs::symlink_status(path, error)))
        return true;
    // A directory without write or search rights keeps its entries from a
    // user who is not root: give the rights back, then try once more.
    chmod(path.c_str(), 0700);
    for (auto it = fs::recursive_directory_iterator(path, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path, error);
    return !error;
}

} // namespace testkit
