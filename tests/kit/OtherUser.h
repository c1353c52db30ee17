// Steps of a test run in a child process, as this user or as another one.
//
//   if (!testkit::CanSwitchUser()) GTEST_SKIP() << "needs root";
//   EXPECT_EQ(testkit::RunAsNobody([&] { return open(secret, O_RDONLY) < 0 ? 0 : 1; }), 0);
//
// The child leaves with _exit, past the test framework, so a body reports
// through its exit code (or files, pipes). Root passes every permission
// check; a test of a refusal runs its subject as "nobody".
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace testkit {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;
// What RunAsUser returns when the child could not become the user.
inline constexpr int kCannotSwitchUser = 255;

// Whether this process may run something as another user.
bool CanSwitchUser();

// Makes the calling process `uid` with the group of the same number and no
// supplementary groups; only calls that are safe after fork. False when
// refused.
bool BecomeUser(uid_t uid);

// Runs `body` in a forked child: its exit code, or 128 plus the signal that
// ended it.
int RunInChild(const std::function<int()>& body);
// The same as `uid`; kCannotSwitchUser when the child could not become it.
int RunAsUser(uid_t uid, const std::function<int()>& body);
inline int RunAsNobody(const std::function<int()>& body) { return RunAsUser(kNobody, body); }

// Gives a file or a whole tree (links themselves, not their targets) to
// `uid`; false when refused.
bool GiveTo(const std::string& path, uid_t uid, gid_t gid);

// Whether `uid` may reach `path` with the access `mode` (R_OK, X_OK ...),
// asked in a child that has become that user.
bool UserCan(uid_t uid, const std::string& path, int mode);

} // namespace testkit
