// Children that drop to another user, and handing files over to one.
#include "OtherUser.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

bool CanSwitchUser() { return geteuid() == 0; }

bool BecomeUser(uid_t uid)
{
    gid_t gid = static_cast<gid_t>(uid);
    // Groups change before the user does, because once the process has left root it can no longer
    // change them.
    return setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0
        && setresuid(uid, uid, uid) == 0;
}

int RunInChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    // _exit skips atexit handlers and the flushing of stdio buffers copied from the parent.
    if (pid == 0)
        _exit(body());
    if (pid < 0)
        return -1;
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // A child ended by signal 9 reports 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunAsUser(uid_t uid, const std::function<int()>& body)
{
    // The switch happens inside the child, so the test process keeps its own identity.
    return RunInChild([&] { return BecomeUser(uid) ? body() : kCannotSwitchUser; });
}

bool GiveTo(const std::string& path, uid_t uid, gid_t gid)
{
    namespace fs = std::filesystem;
    // lchown changes a link at `path` itself rather than its target.
    if (lchown(path.c_str(), uid, gid) != 0)
        return false;
    std::error_code error;
    // symlink_status keeps a link to a directory from being descended.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return true;
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The walk stops at the first refused change.
        if (lchown(it->path().c_str(), uid, gid) != 0)
            return false;
    }
    return !error;
}

bool UserCan(uid_t uid, const std::string& path, int mode)
{
    // The child exits 0 only when access allows; kCannotSwitchUser is non-zero and so also reads
    // as false.
    return RunAsUser(uid, [&] { return access(path.c_str(), mode) == 0 ? 0 : 1; }) == 0;
}

} // namespace testkit
