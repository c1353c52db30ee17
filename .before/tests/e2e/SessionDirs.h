// The private directory tree of one terminal session.
//
// Under a fresh /tmp/vantor-e2e-XXXXXX: home/, config/ (XDG_CONFIG_HOME),
// runtime/ (XDG_RUNTIME_DIR, mode 0700) and tmp/ (TMPDIR), owned by the
// user the program runs as. The tree is removed at the end unless kept.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace e2e {

class SessionDirs {
public:
    SessionDirs();
    ~SessionDirs();
    SessionDirs(const SessionDirs&) = delete;
    SessionDirs& operator=(const SessionDirs&) = delete;

    // Empty when the tree could not be made.
    const std::string& Root() const { return m_root; }
    std::string Path(std::string_view name) const { return m_root + "/" + std::string(name); }
    std::string Home() const { return Path("home"); }
    std::string Config() const { return Path("config"); }
    std::string Runtime() const { return Path("runtime"); }
    std::string Temp() const { return Path("tmp"); }

    // Hands the per-user directories and what they hold to another user;
    // false when refused.
    bool GiveTo(uid_t uid, gid_t gid) const;
    // Leaves the tree in place for a look after a failed test.
    void Keep() { m_keep = true; }

private:
    std::string m_root;
    bool m_keep = false;
};

} // namespace e2e
