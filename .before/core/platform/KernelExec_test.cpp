/*
 * Tests KeExec, which runs a command line, and KeRun, which runs an argument vector. The tests
 * cover quoted program paths, plain documents handed to a desktop opener, executables of any name,
 * exit statuses, signal handling in parent and child, and the error codes KeRun reports. Each test
 * gets a fresh directory whose bin/ holds a fake xdg-open and is put first on PATH. TearDown
 * restores PATH and removes the directory.
 */
#include "platform/KeError.h"
#include "vantor/Kernel.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A temporary directory with a fake desktop opener in its bin/ that records
// what it was asked to open; PATH is pointed at it for the test.
class KernelExec : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantor-exec-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        mkdir((m_dir + "/bin").c_str(), 0755);
        const char* path = std::getenv("PATH");
        // An unset PATH is saved as the empty string, so TearDown leaves PATH set but empty.
        m_savedPath = path != nullptr ? path : "";
        UseOpener(true);
    }

    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    void UseOpener(bool present)
    {
        std::string bin = m_dir + "/bin";
        // The opener writes opened.tmp and then renames it to opened, so WaitForOpened, which
        // polls for opened, never reads a half-written record.
        if (present)
            WriteFile("bin/xdg-open",
                "#!/bin/sh\nprintf '%s|' \"$@\" > '" + m_dir + "/opened.tmp'\nmv '" + m_dir
                    + "/opened.tmp' '" + m_dir + "/opened'\n",
                0755);
        else
            unlink((bin + "/xdg-open").c_str());
        // bin comes first, so the fake xdg-open shadows any installed one, while /usr/bin and /bin
        // still supply sh, grep and rm.
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    }

    std::string WriteFile(const std::string& name, const std::string& content, mode_t mode)
    {
        std::string path = m_dir + "/" + name;
        std::ofstream(path) << content;
        // The mode is set after writing and decides whether the file is executable, which is what
        // the routing tests turn on.
        chmod(path.c_str(), mode);
        return path;
    }

    // A script that records its arguments and ends with `status`.
    std::string WriteProgram(const std::string& name, int status)
    {
        // printf '%s|' writes each argument followed by '|', so the arguments -x and "a b" record
        // as "-x|a b|" and any wrong split shows.
        return WriteFile(name,
            "#!/bin/sh\nprintf '%s|' \"$@\" > '" + m_dir + "/ran'\nexit " + std::to_string(status)
                + "\n",
            0755);
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Exists(const std::string& name) const
    {
        return access((m_dir + "/" + name).c_str(), F_OK) == 0;
    }

    // The opener runs detached: wait (within reason) until it has recorded.
    std::string WaitForOpened() const
    {
        // At most 1000 polls of 10 ms, about ten seconds; if nothing came, Read returns an empty
        // string and the comparison fails.
        for (int i = 0; i < 1000 && !Exists("opened"); ++i)
            usleep(10000);
        return Read("opened");
    }

    std::string m_dir;
    std::string m_savedPath;
};

TEST_F(KernelExec, QuotedProgramWithBlanksAndOptionsGoesToTheShell)
{
    mkdir((m_dir + "/with blanks").c_str(), 0755);
    std::string program = WriteProgram("with blanks/tool.exe", 7);
    std::string line = "\"" + program + "\" -x 'a b'";
    EXPECT_EQ(KeExec(line.c_str()), 7);
    EXPECT_EQ(Read("ran"), "-x|a b|");
}

TEST_F(KernelExec, PlainDocumentGoesToTheOpener)
{
    std::string document = WriteFile("notes.txt", "hello\n", 0644);
    std::string line = document + " ignored-argument";
    EXPECT_EQ(KeExec(line.c_str()), 0);
    // Only the document's path reaches the opener; the trailing argument is left out.
    EXPECT_EQ(WaitForOpened(), document + "|");
    EXPECT_FALSE(Exists("ran"));
    // Detached: no child of ours is left to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(KernelExec, DocumentWithoutAnOpenerGoesToTheShell)
{
    UseOpener(false);
    std::string document = WriteFile("notes.txt", "hello\n", 0644);
    // The shell cannot run a file without an execute bit.
    EXPECT_EQ(KeExec((document + " 2>/dev/null").c_str()), 126);
}

TEST_F(KernelExec, ExecutableFilesRunWhateverTheirName)
{
    mkdir((m_dir + "/dir.d").c_str(), 0755);
    std::string inDottedDir = WriteProgram("dir.d/tool", 3);
    EXPECT_EQ(KeExec(inDottedDir.c_str()), 3);
    std::string named = WriteProgram("script.txt", 4);
    EXPECT_EQ(KeExec((named + " arg").c_str()), 4);
    EXPECT_EQ(Read("ran"), "arg|");
    EXPECT_FALSE(Exists("opened"));
}

TEST_F(KernelExec, UnclosedQuoteRunsNothing)
{
    std::string program = WriteProgram("tool", 0);
    std::string line = "\"" + program + " arg";
    // A line with an unclosed quote and a null line both give -1 without running anything.
    EXPECT_EQ(KeExec(line.c_str()), -1);
    EXPECT_FALSE(Exists("ran"));
    EXPECT_EQ(KeExec(nullptr), -1);
}

TEST_F(KernelExec, ExitStatusPassesThrough)
{
    struct Case {
        const char* line;
        int status;
    };
    const Case cases[] = {
        { "true", 0 },
        { "", 0 },
        { "exit 3", 3 },
        { "false || exit 200", 200 },
        { "kill -TERM $$", 128 + SIGTERM },
        { "no-such-command-here 2>/dev/null", 127 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeExec(c.line), c.status) << c.line;
        // A nonzero exit status is not an error: the thread's error code stays 0 for every case.
        EXPECT_EQ(KeGetError(), 0) << c.line;
    }
}

TEST_F(KernelExec, InterruptMeantForTheChildSparesTheProgram)
{
    // Ctrl+C on the terminal reaches the whole foreground group; the program
    // must survive it while a command runs.
    EXPECT_EQ(KeExec("kill -INT $PPID; kill -QUIT $PPID; exit 5"), 5);
}

// The program ignores signals that would end it in the middle of its work
// (a broken pipe, a file past the size limit); its children must not.
TEST_F(KernelExec, ChildrenGetIgnoredSignalsBack)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction savedPipe { };
    struct sigaction savedSize { };
    sigaction(SIGPIPE, &ignore, &savedPipe);
    sigaction(SIGXFSZ, &ignore, &savedSize);
    // grep reads its own SigIgn line, a hex mask of ignored signals, inherited through the shell
    // from whatever KeExec set up.
    std::string line = "grep SigIgn /proc/self/status > '" + m_dir + "/ignored'";
    int status = KeExec(line.c_str());
    // Restored before the ASSERT, so a failure does not leave the test process ignoring these
    // signals.
    sigaction(SIGPIPE, &savedPipe, nullptr);
    sigaction(SIGXFSZ, &savedSize, nullptr);
    ASSERT_EQ(status, 0);
    std::string text = Read("ignored");
    // The mask is the hex text after the colon.
    unsigned long long mask = std::strtoull(text.substr(text.find(':') + 1).c_str(), nullptr, 16);
    for (int signal : { SIGPIPE, SIGXFSZ })
        EXPECT_EQ(mask & (1ULL << (signal - 1)), 0u) << "signal " << signal << " in " << text;
}

TEST_F(KernelExec, RunTakesAnArgumentVector)
{
    const char* shell[] = { "sh", "-c", "exit 4", nullptr };
    // The bare name "sh" is looked up on PATH.
    EXPECT_EQ(KeRun(shell), 4);
    std::string program = WriteProgram("tool", 0);
    const char* quoted[] = { program.c_str(), "; exit 9", "$(x) 'y'", nullptr };
    EXPECT_EQ(KeRun(quoted), 0); // no shell sees the arguments
    EXPECT_EQ(Read("ran"), "; exit 9|$(x) 'y'|");

    struct Case {
        std::string program;
        int error;
    };
    // A bare name not found on PATH reports the same FileNotFound as a missing path; a file
    // without an execute bit gives AccessDenied.
    const Case cases[] = {
        { m_dir + "/missing", KeErr::FileNotFound },
        { "no-such-program-here", KeErr::FileNotFound },
        { WriteFile("plain", "text\n", 0644), KeErr::AccessDenied },
        { WriteFile("garbage", std::string("\x7F\x01\x02\x03", 4), 0755), 11 },
    };
    for (const auto& c : cases) {
        const char* argv[] = { c.program.c_str(), nullptr };
        // A program that cannot be started gives -1 and an error code, unlike a started program's
        // nonzero status.
        EXPECT_EQ(KeRun(argv), -1) << c.program;
        EXPECT_EQ(KeGetError(), c.error) << c.program;
    }
}

} // namespace
