// Making, handing over and removing a session's directories.
#include "SessionDirs.h"

#include <array>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {
namespace {

struct SubDir {
    std::string_view name;
    mode_t mode;
};

// The runtime directory is private by definition; the rest as a user's own.
constexpr std::array kSubDirs = {
    SubDir { "home", 0755 },
    SubDir { "config", 0755 },
    SubDir { "runtime", 0700 },
    SubDir { "tmp", 0700 },
};

} // namespace

SessionDirs::SessionDirs()
{
    char pattern[] = "/tmp/vantor-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    // Readable by everyone, so a program run as another user can reach the
    // files a test puts here.
    chmod(pattern, 0755);
    for (const SubDir& dir : kSubDirs) {
        std::string path = std::string(pattern) + "/" + std::string(dir.name);
        if (mkdir(path.c_str(), dir.mode) != 0) {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
            return;
        }
    }
    m_root = pattern;
}

SessionDirs::~SessionDirs()
{
    if (m_keep || m_root.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

bool SessionDirs::GiveTo(uid_t uid, gid_t gid) const
{
    namespace fs = std::filesystem;
    // Files a test put there beforehand become the user's too.
    for (const SubDir& dir : kSubDirs) {
        if (lchown(Path(dir.name).c_str(), uid, gid) != 0)
            return false;
        std::error_code error;
        for (const fs::directory_entry& entry :
            fs::recursive_directory_iterator(Path(dir.name), error)) {
            if (lchown(entry.path().c_str(), uid, gid) != 0)
                return false;
        }
        if (error)
            return false;
    }
    return true;
}

} // namespace e2e
