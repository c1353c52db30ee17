// Making and handing over a session's directories.
#include "SessionDirs.h"

#include "kit/OtherUser.h"

#include <array>
#include <sys/stat.h>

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
    if (m_tree.Path().empty())
        return;
    for (const SubDir& dir : kSubDirs) {
        if (mkdir(Path(dir.name).c_str(), dir.mode) != 0)
            return;
    }
    m_root = m_tree.Path();
}

bool SessionDirs::GiveTo(uid_t uid, gid_t gid) const
{
    // Files a test put there beforehand become the user's too.
    for (const SubDir& dir : kSubDirs) {
        if (!testkit::GiveTo(Path(dir.name), uid, gid))
            return false;
    }
    return true;
}

} // namespace e2e
