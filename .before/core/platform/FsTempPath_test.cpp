// The private temporary directory: where it is, and what is refused.
#include "platform/FsError.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <sys/stat.h>

namespace {

// Each test chooses the environment; the original comes back at the end.
class FsTempPathTest : public FsTest {
protected:
    // Saves both variables before each test. Every test then starts with no runtime directory and
    // with TMPDIR pointing at the test directory, so the fallback lands in m_dir.
    void SetUp() override
    {
        FsTest::SetUp();
        for (const char* name : { "XDG_RUNTIME_DIR", "TMPDIR" }) {
            const char* value = getenv(name);
            m_saved.emplace_back(name, value != nullptr ? value : "");
            // Keeps an unset variable apart from an empty one, so TearDown can unset it rather
            // than set it to "".
            m_wasSet.push_back(value != nullptr);
        }
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_saved.size(); ++i) {
            if (m_wasSet[i])
                setenv(m_saved[i].first.c_str(), m_saved[i].second.c_str(), 1);
            else
                unsetenv(m_saved[i].first.c_str());
        }
        FsTest::TearDown();
    }

    std::string TempPath()
    {
        char buffer[512] = {};
        // A failure becomes "(failed)", which matches no expected path.
        return FsGetTempPath(buffer, sizeof buffer) == 0 ? buffer : "(failed)";
    }

    // The same name FsGetTempPath builds under TMPDIR: "vantor-" followed by the effective user
    // id.
    std::string UserDir() const { return Path("vantor-" + std::to_string(geteuid())); }

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
    std::vector<bool> m_wasSet;
};

mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    // lstat reports a link's own mode rather than its target's. On failure the zeroed mode stays
    // 0.
    lstat(path.c_str(), &info);
    return info.st_mode;
}

TEST_F(FsTempPathTest, RuntimeDirectoryComesFirst)
{
    mkdir(Path("run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", Path("run").c_str(), 1);
    // The runtime candidate's name carries no user id.
    EXPECT_EQ(TempPath(), Path("run/vantor/"));
    EXPECT_EQ(ModeOf(Path("run/vantor")), S_IFDIR | 0700);
}

TEST_F(FsTempPathTest, ElseAPerUserDirectoryInTmp)
{
    // A relative XDG_RUNTIME_DIR is ignored as if it were unset.
    setenv("XDG_RUNTIME_DIR", "relative/is/ignored", 1);
    EXPECT_EQ(TempPath(), UserDir() + "/");
    EXPECT_EQ(ModeOf(UserDir()), S_IFDIR | 0700);
}

TEST_F(FsTempPathTest, TooSmallBufferFails)
{
    std::string expected = UserDir() + "/";
    std::vector<char> buffer(expected.size() + 1);
    // A size equal to the path length leaves no room for the NUL, so the call fails. One more byte
    // lets it succeed.
    EXPECT_EQ(FsGetTempPath(buffer.data(), static_cast<int>(expected.size())), -1);
    EXPECT_EQ(KeGetError(), FsErr::BufferOverflow);
    EXPECT_EQ(FsGetTempPath(buffer.data(), static_cast<int>(buffer.size())), 0);
    EXPECT_EQ(buffer.data(), expected);
}

TEST_F(FsTempPathTest, OwnDirectoryIsClosedToOthers)
{
    mkdir(UserDir().c_str(), 0755);
    // chmod sets 0777 regardless of the umask, and MakePrivate's fchmod must bring the mode back
    // to 0700.
    chmod(UserDir().c_str(), 0777);
    EXPECT_EQ(TempPath(), UserDir() + "/");
    EXPECT_EQ(ModeOf(UserDir()), S_IFDIR | 0700);
}

TEST_F(FsTempPathTest, LinkOrFileInItsPlaceIsRefused)
{
    mkdir(Path("elsewhere").c_str(), 0700);
    // With O_NOFOLLOW | O_DIRECTORY, a link fails with ELOOP and a plain file with ENOTDIR.
    // MakePrivate turns both into AccessDenied. There is only one candidate here, so that error is
    // the one returned.
    symlink(Path("elsewhere").c_str(), UserDir().c_str());
    EXPECT_EQ(TempPath(), "(failed)");
    EXPECT_EQ(KeGetError(), KeErr::AccessDenied);
    unlink(UserDir().c_str());
    WriteWholeFile(UserDir(), "");
    EXPECT_EQ(TempPath(), "(failed)");
    EXPECT_EQ(KeGetError(), KeErr::AccessDenied);
}

TEST_F(FsTempPathTest, SomeoneElsesDirectoryIsRefused)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to give the directory away";
    mkdir(UserDir().c_str(), 0700);
    // Once another user owns the directory it is refused, even though its mode is 0700.
    ASSERT_EQ(chown(UserDir().c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(TempPath(), "(failed)");
    EXPECT_EQ(KeGetError(), KeErr::AccessDenied);
}

} // namespace
