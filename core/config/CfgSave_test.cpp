// Saving: instances that share the file keep each other's values, a save
// that fails or is killed leaves the old file, and damaged, unreadable or
// unusable files and directories are reported and never emptied.
#include "config/CfgFile.h"
#include "config/CfgTestSupport.h"
#include "platform/KeError.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The file each test starts from. Shared is the value the instances compete for, and Language
// checks that untouched values survive a save.
constexpr const char* kOriginal = "VantorConfig 1\n[Main]\nLanguage = sz:\"LangGerman.lng\"\n"
                                  "Shared = dw:0\n";
using testkit::kNobody;
// The child's exit code for a failed user switch, so the parent skips the test instead of failing
// it.
constexpr int kCannotDropPrivileges = 77;

// One-byte messages between a test and its child.
class Signal {
public:
    // The pipe is created before fork, so parent and child both hold its ends. Wait blocks until
    // the other process has sent its byte.
    Signal() { EXPECT_EQ(pipe(m_fds), 0); }
    ~Signal()
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    void Send() const { EXPECT_EQ(write(m_fds[1], "!", 1), 1); }
    void Wait() const
    {
        char byte;
        EXPECT_EQ(read(m_fds[0], &byte, 1), 1);
    }
    int WriteEnd() const { return m_fds[1]; }

private:
    int m_fds[2] = { -1, -1 };
};

// CfgQueryDw writes the value only on success, so -999 marks a missing or mistyped value.
int32_t QueryDw(CfgHandle section, const char* name)
{
    int32_t value = -999;
    CfgQueryDw(section, name, &value);
    return value;
}

std::string QuerySz(CfgHandle section, const char* name)
{
    // The buffer starts empty, so a failed query yields "".
    char buffer[64] = "";
    CfgQuerySz(section, name, buffer, sizeof buffer);
    return buffer;
}

bool DropPrivileges() { return testkit::BecomeUser(kNobody); }

TEST_F(CfgTest, TwoInstancesKeepEachOthersValues)
{
    Prepare(kOriginal);
    Signal childRead;
    Signal parentRead;
    // Order: the child reads the file and signals, the parent reads it and signals, and only then
    // does the child store and save. Both instances therefore start from the same original file.
    pid_t child = fork();
    if (child == 0) {
        CfgInit("vantor.ini");
        CfgHandle main = CfgOpen("Main");
        childRead.Send();
        parentRead.Wait();
        CfgSetDw(main, "Child", 1);
        CfgSetDw(main, "Shared", 5);
        CfgSetDw(main, "Both", 1);
        _exit(CfgShutdown() == 0 ? 0 : 1);
    }
    childRead.Wait();
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    CfgHandle main = CfgOpen("Main");
    parentRead.Send();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);

    // This instance still writes back the Shared it read; that is no change.
    CfgSetDw(main, "Parent", 2);
    // This 0 equals what the parent read, so Set drops it from the changes and the child's 5
    // survives. Both was absent when read, so 2 counts as a change and overwrites the child's 1.
    CfgSetDw(main, "Shared", 0);
    CfgSetDw(main, "Both", 2);
    ASSERT_EQ(CfgFlush(), 0);
    // After a save, the base holds the file as reloaded for that save.
    EXPECT_EQ(QueryDw(main, "Child"), 1) << "a save reads what others saved";

    Reload();
    main = CfgOpen("Main");
    EXPECT_EQ(QueryDw(main, "Child"), 1);
    EXPECT_EQ(QueryDw(main, "Parent"), 2);
    EXPECT_EQ(QueryDw(main, "Shared"), 5);
    EXPECT_EQ(QueryDw(main, "Both"), 2) << "the later save of the same value wins";
    EXPECT_EQ(QuerySz(main, "Language"), "LangGerman.lng");
}

// The program saves in several steps at exit (a section closed early, the
// rest at the end): the first save reads the other instance's values, and
// storing back what this instance read at the start must still not undo them.
TEST_F(CfgTest, AnEarlierSaveDoesNotTurnStaleValuesIntoChanges)
{
    Prepare(kOriginal);
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    CfgHandle main = CfgOpen("Main");
    ASSERT_EQ(QueryDw(main, "Shared"), 0);
    // The child saves Shared = 5 after the parent has read 0 but before the parent's first save.
    int result = RunInChild([] {
        CfgInit("vantor.ini");
        CfgSetDw(CfgOpen("Main"), "Shared", 5);
        return CfgShutdown() == 0 ? 0 : 1;
    });
    ASSERT_EQ(result, 0);

    CfgSetDw(main, "Early", 1);
    // This save reloads the file, so the base now says Shared = 5. The values known from the start
    // still say 0.
    ASSERT_EQ(CfgFlush(), 0);
    // Set compares against the known 0 first, so this stays no change. Compared with the base's 5,
    // it would overwrite the other instance's value.
    CfgSetDw(main, "Shared", 0);
    CfgSetDw(main, "Late", 2);
    ASSERT_EQ(CfgFlush(), 0);

    Reload();
    main = CfgOpen("Main");
    EXPECT_EQ(QueryDw(main, "Shared"), 5) << "a value this instance never changed was written";
    EXPECT_EQ(QueryDw(main, "Early"), 1);
    EXPECT_EQ(QueryDw(main, "Late"), 2);
}

TEST_F(CfgTest, AFailedWriteKeepsThePreviousFileAndTheChanges)
{
    Prepare(kOriginal);
    std::string path = FilePath();
    int result = RunInChild([&] {
        // With SIGXFSZ ignored, writing past the file size limit fails the write with an error
        // instead of killing the child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        // A 100-byte limit lets the store keep working but cannot hold the 1000-byte value once it
        // is written out.
        tight.rlim_cur = 100;
        CfgInit("vantor.ini");
        // The value is stored before the limit is tightened, so only the save meets it.
        CfgSetSz(CfgOpen("Main"), "Long", std::string(1000, 'x').c_str());
        setrlimit(RLIMIT_FSIZE, &tight);
        if (CfgFlush() != -1 || KeGetError() != KeErr::DiskFull)
            return 1;
        // The failed save must leave the original bytes and exactly one notice.
        if (ReadWholeFile(path) != kOriginal || TakeNotices().size() != 1)
            return 2;
        // With the old limit back, shutdown saves the changes that the failed flush kept. Code 3
        // means that save failed too.
        setrlimit(RLIMIT_FSIZE, &limit);
        return CfgShutdown() == 0 ? 0 : 3;
    });
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(Leftovers().empty());
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    // 1001 is the 1000 characters plus the terminator, so the retried save wrote the value.
    EXPECT_EQ(CfgQuerySz(CfgOpen("Main"), "Long", nullptr, 0), 1001);
}

// A global, because the hook is a plain function pointer that cannot capture the pipe.
int g_savingFd = -1;

// Tells the parent that the temporary file is written, then blocks so the parent can kill the
// child at exactly this point.
void StopBeforeRename(const char*)
{
    (void)!write(g_savingFd, "!", 1);
    for (;;)
        pause();
}

TEST_F(CfgTest, ASaveKilledBeforeItsRenameKeepsThePreviousFile)
{
    Prepare(kOriginal);
    Signal saving;
    pid_t child = fork();
    if (child == 0) {
        CfgInit("vantor.ini");
        CfgSetDw(CfgOpen("Main"), "Shared", 7);
        g_savingFd = saving.WriteEnd();
        CfgSetBeforeRenameHook(StopBeforeRename);
        CfgFlush();
        // Reached only if the flush returns, which the hook prevents.
        _exit(1);
    }
    saving.Wait();
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(ReadWholeFile(FilePath()), kOriginal);
    // The killed save leaves only its temporary file beside the configuration.
    ASSERT_EQ(Leftovers().size(), 1u);
    EXPECT_TRUE(Leftovers()[0].starts_with("vantor.ini.tmp-"));

    // The next save clears away what the killed one left.
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    CfgHandle main = CfgOpen("Main");
    // Still 0, since the killed save never replaced the file.
    EXPECT_EQ(QueryDw(main, "Shared"), 0);
    CfgSetDw(main, "Shared", 8);
    ASSERT_EQ(CfgFlush(), 0);
    // The save removes the stale temporary before it writes its own.
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CfgTest, ADamagedFileIsSetAsideAndItsReadableValuesKept)
{
    const std::string damaged = "VantorConfig 1\n[Main]\nLanguage = sz:\"LangGerman.lng\"\n"
                                "Broken = sz:\"\\q\"\nSaverTime = dw:60\n";
    Prepare(damaged);
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    std::vector<std::string> leftovers = Leftovers();
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(leftovers[0].starts_with("vantor.ini.damaged-")) << leftovers[0];
    EXPECT_EQ(ReadWholeFile(Directory() + "/" + leftovers[0]), damaged);

    std::vector<std::string> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice names the file, the first bad line and the name the file was moved to.
    EXPECT_NE(notices[0].find(FilePath()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("line 4"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(leftovers[0]), std::string::npos) << notices[0];

    CfgHandle main = CfgOpen("Main");
    EXPECT_EQ(QuerySz(main, "Language"), "LangGerman.lng");
    EXPECT_EQ(QueryDw(main, "SaverTime"), 60);
    // The rescued values were held as changes, so they are saved to a new file that then loads
    // without a notice.
    Reload();
    EXPECT_TRUE(TakeNotices().empty());
    main = CfgOpen("Main");
    EXPECT_EQ(QuerySz(main, "Language"), "LangGerman.lng");
    EXPECT_EQ(QueryDw(main, "SaverTime"), 60);
}

TEST_F(CfgTest, AFileDamagedWhileRunningIsSetAsideBySave)
{
    Prepare(kOriginal);
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    // The file is replaced behind the running store with a bad last line.
    WriteWholeFile(FilePath(), "VantorConfig 1\n[Main]\nEdited = dw:1\nnonsense\n");
    CfgSetDw(CfgOpen("Main"), "Mine", 2);
    // The save reloads the file, sets it aside and still keeps Edited together with this
    // instance's Mine.
    ASSERT_EQ(CfgFlush(), 0);
    EXPECT_EQ(TakeNotices().size(), 1u);
    ASSERT_EQ(Leftovers().size(), 1u);
    Reload();
    CfgHandle main = CfgOpen("Main");
    EXPECT_EQ(QueryDw(main, "Edited"), 1);
    EXPECT_EQ(QueryDw(main, "Mine"), 2);
}

TEST_F(CfgTest, SomethingElseInTheFilesPlaceIsSetAside)
{
    // Each kind gets its own XDG_CONFIG_HOME, so the two rounds never share a directory.
    for (std::string kind : { "directory", "fifo" }) {
        SCOPED_TRACE(kind);
        std::string directory = m_home + "/" + kind + "/vantor";
        std::string path = directory + "/vantor.ini";
        setenv("XDG_CONFIG_HOME", (m_home + "/" + kind).c_str(), 1);
        std::filesystem::create_directories(directory);
        if (kind == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        EXPECT_EQ(TakeNotices().size(), 1u);
        CfgSetDw(CfgOpen("Main"), "Saved", 1);
        ASSERT_EQ(CfgShutdown(), 0);
        // The save puts a regular file where the directory or FIFO stood.
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
    }
}

TEST_F(CfgTest, AnUnreadableFileIsSetAsideUntouched)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to read the file back and to run the store as another user";
    Prepare(kOriginal);
    // The file stays root's with mode 0600. The home and the directory go to the unprivileged
    // user, who can then lock and rename inside the directory but cannot read the file.
    ASSERT_EQ(chmod(FilePath().c_str(), 0600), 0);
    ASSERT_EQ(chown(m_home.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(Directory().c_str(), kNobody, kNobody), 0);
    std::string path = FilePath();
    int result = RunInChild([&] {
        if (!DropPrivileges())
            return kCannotDropPrivileges;
        // Start-up succeeds and a section opens even though the file cannot be read.
        if (CfgInit("vantor.ini") != 0 || CfgOpen("Main") == nullptr)
            return 1;
        std::vector<std::string> notices = TakeNotices();
        bool told = notices.size() == 1 && notices[0].find(path) != std::string::npos
            && notices[0].find("cannot be read") != std::string::npos;
        return told ? 0 : 2;
    });
    if (result == kCannotDropPrivileges)
        GTEST_SKIP() << "cannot switch to an unprivileged user";
    ASSERT_EQ(result, 0);
    std::vector<std::string> leftovers = Leftovers();
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(leftovers[0].starts_with("vantor.ini.unreadable-")) << leftovers[0];
    // The file is moved aside with its bytes untouched.
    EXPECT_EQ(ReadWholeFile(Directory() + "/" + leftovers[0]), kOriginal);
}

// A directory that cannot be made means defaults; one that cannot be
// written still gives its settings, and changes stay in memory.
TEST_F(CfgTest, AnUnwritableDirectoryIsReadButNeverWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the store as another user";
    // A root-owned 0755 home keeps the unprivileged child from creating the directory in the first
    // round and from writing the prepared one in the second.
    ASSERT_EQ(chmod(m_home.c_str(), 0755), 0);
    for (bool exists : { false, true }) {
        SCOPED_TRACE(exists ? "directory exists" : "directory missing");
        if (exists)
            Prepare(kOriginal);
        int result = RunInChild([&] {
            if (!DropPrivileges())
                return kCannotDropPrivileges;
            int init = CfgInit("vantor.ini");
            CfgHandle main = CfgOpen("Main");
            std::vector<std::string> notices = TakeNotices();
            if (notices.size() != 1)
                return 1;
            if (!exists)
                return init == -1 && KeGetError() == KeErr::AccessDenied && main == nullptr ? 0 : 2;
            if (init != 0 || QuerySz(main, "Language") != "LangGerman.lng")
                return 3;
            if (notices[0].find("changes will not be kept") == std::string::npos)
                return 4;
            // Changes stay readable in memory, though they can never be saved.
            CfgSetDw(main, "Shared", 7);
            if (QueryDw(main, "Shared") != 7)
                return 5;
            CfgShutdown();
            // Shutdown fails silently, because the user was already told at start-up.
            return TakeNotices().empty() ? 0 : 6;
        });
        if (result == kCannotDropPrivileges)
            GTEST_SKIP() << "cannot switch to an unprivileged user";
        EXPECT_EQ(result, 0);
    }
    // Neither round wrote the file.
    EXPECT_EQ(ReadWholeFile(FilePath()), kOriginal);
}

TEST_F(CfgTest, ASaveKeepsTheFilesPermissions)
{
    Prepare(kOriginal);
    // A mode other than the default shows that the replacing file takes the old file's mode.
    ASSERT_EQ(chmod(FilePath().c_str(), 0640), 0);
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    CfgSetDw(CfgOpen("Main"), "Shared", 1);
    ASSERT_EQ(CfgFlush(), 0);
    struct stat st;
    ASSERT_EQ(stat(FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(CfgTest, ThreadsShareTheStore)
{
    // Each thread owns one section and saves while the others are still storing, so every Cfg call
    // must go through the store's lock.
    constexpr int kThreads = 4;
    constexpr int kValues = 100;
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            CfgHandle section = CfgOpen(("Thread" + std::to_string(t)).c_str());
            for (int i = 0; i < kValues; ++i) {
                CfgSetDw(section, std::to_string(i).c_str(), i * t);
                // Saves run at i = 0, 25, 50 and 75. The last values are saved by CfgClose.
                if (i % 25 == 0)
                    CfgFlush();
            }
            CfgClose(section);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Reload();
    for (int t = 0; t < kThreads; ++t) {
        CfgHandle section = CfgOpen(("Thread" + std::to_string(t)).c_str());
        for (int i = 0; i < kValues; ++i)
            ASSERT_EQ(QueryDw(section, std::to_string(i).c_str()), i * t);
    }
}

} // namespace
