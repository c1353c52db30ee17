// Child programs through the pseudo-terminal, end to end inside the
// platform layer: each test runs a "program process" whose terminal is the
// slave of a pseudo-terminal, and plays the terminal emulator on the master
// side, with a user screen as the emulator's picture.
#include "kit/Pty.h"
#include "kit/TempDir.h"
#include "platform/ConsoleCore.h"
#include "platform/KeError.h"
#include "platform/Terminal.h"
#include "platform/Text.h"
#include "platform/UserConsole.h"
#include "platform/UserScreen.h"
#include "vantor/Console.h"
#include "vantor/Kernel.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pseudo-terminal's starting size; ResizeIsPassedOn expects stty to print "25 80" from it.
constexpr int kWidth = 80;
constexpr int kHeight = 25;
// Upper bound for both WaitFor and Finish, so a hung program process fails the test instead of
// blocking it.
constexpr auto kTimeout = std::chrono::seconds(10);

// Rows of cells as text, trailing blanks and blank rows at the end left out.
std::string CellsText(const std::vector<Cell>& cells, int width, int height)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const Cell& cell = cells[static_cast<size_t>(y) * width + x];
            // A wide character fills two cells, and the second is marked wide == 2; skipping it
            // lets a character such as 漢 appear once in the text.
            if (cell.wide == 2)
                continue;
            char utf8[4];
            row.append(utf8, static_cast<size_t>(Text::Encode(cell.ch, utf8)));
        }
        // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
        // becomes empty; "ab  " becomes "ab".
        text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
    // Trailing empty rows are dropped the same way, with the npos wrap giving an empty string for
    // a fully blank picture.
    return text.substr(0, text.find_last_not_of('\n') + 1);
}

// The user console's picture in the program process.
std::string PictureText()
{
    int width = 0;
    int height = 0;
    // The picture is taken at the program process's own terminal size, so it follows any resize.
    Terminal::Size(&width, &height);
    std::vector<Cell> cells;
    if (!UserConsole::Picture(width, height, &cells))
        return "<no picture>";
    return CellsText(cells, width, height);
}

// A program process on the slave side of a new pseudo-terminal; the body's
// text comes back to the test through a pipe.
class FakeTerminal {
public:
    explicit FakeTerminal(int width = kWidth, int height = kHeight)
        : m_pty(width, height)
        , m_master(m_pty.Master())
        , m_slave(m_pty.Slave())
        , m_screen(width, height)
    { }

    ~FakeTerminal()
    {
        // Set only while the child has not been reaped by Finish; SIGKILL and waitpid keep a
        // failed test from leaving a running child or a zombie.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_result);
    }

    // What the terminal showed before the program process started.
    void Show(std::string_view bytes) { m_screen.Feed(bytes); }

    void Start(const std::function<std::string()>& body)
    {
        int result[2];
        ASSERT_EQ(pipe(result), 0);
        // The child becomes the program process on the slave side and returns its body's text
        // through the pipe; _exit skips the exit handlers and stdio flushing it shares with the
        // test process.
        m_pid = fork();
        if (m_pid == 0) {
            close(result[0]);
            m_pty.AttachChild();
            setenv("TERM", "xterm-256color", 1);
            std::string text = body();
            [[maybe_unused]] ssize_t written = write(result[1], text.data(), text.size());
            _exit(0);
        }
        // With the parent's write end closed, the pipe reports end of file once the child has
        // exited, which is how Finish notices the end.
        close(result[1]);
        m_result = result[0];
    }

    // Reads the output until `text` shows up in it.
    testing::AssertionResult WaitFor(std::string_view text)
    {
        auto deadline = std::chrono::steady_clock::now() + kTimeout;
        // Each round reads up to 20 ms of output, which also feeds the user screen.
        while (m_output.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return testing::AssertionFailure() << "no \"" << text << "\" in: " << m_output;
            ReadSome(20);
        }
        return testing::AssertionSuccess();
    }

    void Type(std::string_view bytes)
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void Resize(int width, int height)
    {
        winsize size {};
        size.ws_col = static_cast<unsigned short>(width);
        size.ws_row = static_cast<unsigned short>(height);
        // Setting the size on the master makes the kernel send SIGWINCH to the slave's foreground
        // process group; the emulator's screen is resized to match.
        ioctl(m_master, TIOCSWINSZ, &size);
        m_screen.Resize(width, height);
    }

    // Waits for the program process to end; the body's text.
    std::string Finish()
    {
        auto deadline = std::chrono::steady_clock::now() + kTimeout;
        std::string result;
        bool ended = false;
        // Terminal output is drained on every round so the child never blocks on a full
        // pseudo-terminal while the test waits for the pipe.
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            ReadSome(20);
            pollfd fd = { m_result, POLLIN, 0 };
            char buffer[4096];
            // The pipe is polled without waiting; n is -1 when nothing is ready, 0 at end of file,
            // and otherwise a byte count.
            ssize_t n = poll(&fd, 1, 0) > 0 ? read(m_result, buffer, sizeof buffer) : -1;
            if (n > 0)
                result.append(buffer, static_cast<size_t>(n));
            ended = n == 0;
        }
        if (!ended)
            return "<the program process did not end>";
        int status = 0;
        // Clearing m_pid only after a normal exit leaves the destructor to kill and reap the child
        // in other cases.
        if (waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status))
            m_pid = -1;
        // Collects output that arrived after the pipe closed, so ScreenText and Output see
        // everything the child wrote.
        ReadSome(0);
        return result;
    }

    const std::string& Output() const { return m_output; }
    std::string ScreenText() const
    {
        return CellsText(m_screen.Picture(m_screen.Width(), m_screen.Height()), m_screen.Width(),
            m_screen.Height());
    }
    // The real terminal's modes now.
    termios Modes() const
    {
        termios modes {};
        // Read on the slave, these are the modes the program process left on the terminal.
        tcgetattr(m_slave, &modes);
        return modes;
    }

private:
    void ReadSome(int timeoutMs)
    {
        pollfd fd = { m_master, POLLIN, 0 };
        while (poll(&fd, 1, timeoutMs) > 0) {
            char buffer[4096];
            ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                return;
            m_output.append(buffer, static_cast<size_t>(n));
            m_screen.Feed(std::string_view(buffer, static_cast<size_t>(n)));
            // After the first read the timeout drops to 0, so the loop drains what is already
            // there and returns.
            timeoutMs = 0;
        }
    }

    testkit::Pty m_pty;
    int m_master;
    int m_slave;
    int m_result = -1;
    pid_t m_pid = -1;
    std::string m_output;
    UserScreen m_screen;
};

// KeExec's status as text, so bodies can concatenate it into their result.
std::string Exec(const char* line) { return std::to_string(KeExec(line)); }

TEST(ChildTerminalTest, OutputReachesTheTerminalAndThePicture)
{
    FakeTerminal terminal;
    terminal.Start([] {
        std::string status
            = Exec("printf 'hello\\n'; printf '\\033[31mred\\033[0m \\346\\274\\242\\n'");
        int width = 0;
        int height = 0;
        Terminal::Size(&width, &height);
        std::vector<Cell> cells;
        UserConsole::Picture(width, height, &cells);
        return status + "|" + PictureText() + "|"
            + std::to_string(cells[static_cast<size_t>(width)].attr);
    });
    EXPECT_EQ(terminal.Finish(), "0|hello\nred 漢|4");
    EXPECT_EQ(terminal.ScreenText(), "hello\nred 漢");
}

TEST(ChildTerminalTest, TypedInputReachesTheProgram)
{
    FakeTerminal terminal;
    terminal.Start([] { return Exec("printf 'name? '; read name; echo \"got $name\""); });
    ASSERT_TRUE(terminal.WaitFor("name? "));
    terminal.Type("abc\r");
    EXPECT_EQ(terminal.Finish(), "0");
    // The program's own terminal echoed the line, in the picture too.
    EXPECT_EQ(terminal.ScreenText(), "name? abc\ngot abc");
}

TEST(ChildTerminalTest, ExitStatusAndSignalsPassThrough)
{
    FakeTerminal terminal;
    terminal.Start([] {
        std::string statuses;
        for (const char* line :
            { "true", "exit 3", "kill -TERM $$", "kill -KILL $$", "exec kill -INT $PPID" })
            statuses += Exec(line) + " ";
        return statuses;
    });
    // The last one signals the session's keeper, which ignores it.
    EXPECT_EQ(terminal.Finish(), "0 3 143 137 0 ");
}

TEST(ChildTerminalTest, CtrlCReachesOnlyTheProgram)
{
    FakeTerminal terminal;
    terminal.Start([] { return Exec("echo ready; cat; echo after"); });
    ASSERT_TRUE(terminal.WaitFor("ready"));
    // cat copied a line, so it runs: the signal cannot come before it.
    terminal.Type("go\r");
    // The terminal's echo of "go" comes first, then cat's copy of the line.
    ASSERT_TRUE(terminal.WaitFor("go\r\ngo\r\n"));
    // 0x03 is Ctrl-C; 130 is 128 plus SIGINT, and "after" must never run.
    terminal.Type("\x03");
    EXPECT_EQ(terminal.Finish(), "130");
    EXPECT_EQ(terminal.Output().find("after"), std::string::npos);
}

TEST(ChildTerminalTest, CtrlZDoesNotStopTheProgram)
{
    FakeTerminal terminal;
    terminal.Start([] { return Exec("echo go; sleep 0.5; echo after"); });
    ASSERT_TRUE(terminal.WaitFor("go"));
    // 0x1A is Ctrl-Z; the command still ends with status 0 and prints "after".
    terminal.Type("\x1a");
    EXPECT_EQ(terminal.Finish(), "0");
    EXPECT_NE(terminal.Output().find("after"), std::string::npos);
}

TEST(ChildTerminalTest, ResizeIsPassedOn)
{
    FakeTerminal terminal;
    terminal.Start([] {
        std::string status = Exec("stty size; echo ready; read x; stty size");
        return status + "|" + std::to_string(Terminal::Taken());
    });
    ASSERT_TRUE(terminal.WaitFor("ready"));
    // Checked before the resize, so the second "stty size" must report the new size.
    EXPECT_NE(terminal.Output().find("25 80"), std::string::npos);
    terminal.Resize(100, 30);
    terminal.Type("\r");
    EXPECT_EQ(terminal.Finish(), "0|0");
    EXPECT_NE(terminal.Output().find("30 100"), std::string::npos) << terminal.Output();
}

TEST(ChildTerminalTest, TheTerminalIsRawWhileTheProgramRunsAndCookedAfter)
{
    FakeTerminal terminal;
    termios before = terminal.Modes();
    terminal.Start([] { return Exec("echo go; read x"); });
    ASSERT_TRUE(terminal.WaitFor("go"));
    // Canonical input, echo and terminal-generated signals are all off while the command waits in
    // read.
    EXPECT_EQ(terminal.Modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
    terminal.Type("\r");
    EXPECT_EQ(terminal.Finish(), "0");
    termios after = terminal.Modes();
    // The flag words must match the modes read before the program process started.
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(ChildTerminalTest, BackgroundJobsOutliveTheCommand)
{
    testkit::TempDir dir("child");
    std::string pidFile = dir.Path("pid");
    FakeTerminal terminal;
    terminal.Start([&] {
        // The job's pid is written to a file because the body runs in the child and cannot return
        // it otherwise.
        std::string status = Exec(("sleep 30 & echo $! > " + pidFile).c_str());
        // Gives the background sleep time to start before its state is read.
        usleep(100000);
        pid_t job = 0;
        std::ifstream(pidFile) >> job;
        // Not a zombie waiting for a parent that may never reap it.
        std::string stat;
        std::getline(std::ifstream("/proc/" + std::to_string(job) + "/stat"), stat);
        // /proc/<pid>/stat has the state letter after the parenthesised command name; "S" means
        // sleeping, so the job is still running and not a zombie.
        bool alive = job > 0 && stat.find(") S") != std::string::npos;
        if (job > 0)
            kill(job, SIGKILL);
        return status + (alive ? " alive" : " gone");
    });
    EXPECT_EQ(terminal.Finish(), "0 alive");
}

TEST(ChildTerminalTest, ProgramsThatCannotStartReportWhy)
{
    testkit::TempDir temp("child");
    std::string dir = temp.Path();
    std::ofstream(dir + "/plain") << "text\n";
    std::ofstream(dir + "/garbage") << std::string("\x7F\x01\x02\x03", 4);
    chmod((dir + "/garbage").c_str(), 0755);
    FakeTerminal terminal;
    terminal.Start([&] {
        std::string results;
        for (std::string program : { dir + "/missing", std::string("no-such-program-here"),
                 dir + "/plain", dir + "/garbage" }) {
            const char* argv[] = { program.c_str(), nullptr };
            int status = KeRun(argv);
            results += std::to_string(status) + ":" + std::to_string(KeGetError()) + " ";
        }
        const char* argv[] = { "sh", "-c", "exit 4", nullptr };
        return results + std::to_string(KeRun(argv));
    });
    // Each program that cannot start gives -1 with its own error code; the last run shows a normal
    // exit status still passes through.
    EXPECT_EQ(terminal.Finish(), "-1:2 -1:2 -1:5 -1:11 4");
}

TEST(ChildTerminalTest, AFullScreenProgramLeavesTheMainScreenInThePicture)
{
    FakeTerminal terminal;
    terminal.Start([] {
        std::string status
            = Exec("echo kept; printf '\\033[?1049hfull screen'; read x; printf '\\033[?1049l'");
        // The second command dies inside the alternate screen; the picture must still hold only
        // the main screen's "kept".
        status += " " + Exec("printf '\\033[?1049hdied there'; kill -KILL $$");
        return status + "|" + PictureText();
    });
    ASSERT_TRUE(terminal.WaitFor("full screen"));
    terminal.Type("\r");
    EXPECT_EQ(terminal.Finish(), "0 137|kept");
}

TEST(ChildTerminalTest, CaptureOffRunsOnTheTerminalItself)
{
    FakeTerminal terminal;
    terminal.Start([] {
        ConSetCapture(0);
        std::string off = Exec("tty; printf 'plain\\n'") + " " + PictureText();
        ConSetCapture(1);
        std::string on = Exec("tty >&2");
        return off + "|" + on + "|" + ttyname(STDIN_FILENO);
    });
    std::string result = terminal.Finish();
    // The body appends the program process's own terminal name after the last '|'.
    std::string terminalName = result.substr(result.rfind('|') + 1);
    EXPECT_EQ(result.substr(0, result.find('|')), "0 <no picture>");
    ASSERT_FALSE(terminalName.empty());
    // Off, the program's terminal is the real one; on, another.
    std::string output = terminal.Output();
    size_t first = output.find(terminalName);
    ASSERT_NE(first, std::string::npos) << output;
    // The name appears once, from the uncaptured "tty" run, and a later /dev/pts/ path comes from
    // the captured run's stderr.
    EXPECT_EQ(output.find(terminalName, first + 1), std::string::npos) << output;
    EXPECT_NE(output.find("/dev/pts/", first + 1), std::string::npos) << output;
}

// The picture the console hands the desktop after a command: the prompt
// line printed before it and what the command printed.
TEST(ChildTerminalTest, TheDesktopBackgroundIsWhatWasPrinted)
{
    FakeTerminal terminal;
    terminal.Start([] {
        std::string line = "~>ls\n";
        ConUserPrint(line.data(), line.size());
        std::string status = Exec("printf 'listing\\n'");
        int16_t width = 0;
        int16_t height = 0;
        // ConInit fills width and height, which size the saved-screen copy below.
        if (ConInit(&width, &height) != 0)
            return std::string("no console");
        const Cell* saved = ConGetSavedScreen();
        std::string picture
            = CellsText(std::vector<Cell>(saved, saved + width * height), width, height);
        ConDone();
        return status + "|" + picture;
    });
    EXPECT_EQ(terminal.Finish(), "0|~>ls\nlisting");
}

// While the console held the terminal, its main screen kept what it had;
// the first print after that paints the picture there.
TEST(ChildTerminalTest, TheTerminalShowsThePictureAgainAfterTheConsoleHeldIt)
{
    FakeTerminal terminal;
    // Puts a shell line on the emulator screen before the program process prints anything.
    terminal.Show("$ vantor\r\n");
    terminal.Start([] {
        ConUserPrint("before\n", 7);
        char newline = 0;
        // Blocks until the test types a newline, so the screen can be checked while only "before"
        // has been printed.
        [[maybe_unused]] ssize_t got = read(STDIN_FILENO, &newline, 1);
        ConInit(nullptr, nullptr);
        ConDone();
        ConUserPrint("after\n", 6);
        return std::string("done");
    });
    ASSERT_TRUE(terminal.WaitFor("before"));
    EXPECT_EQ(terminal.ScreenText(), "$ vantor\nbefore");
    terminal.Type("\r");
    EXPECT_EQ(terminal.Finish(), "done");
    // The earlier shell line is gone: the picture was painted over the main screen before "after".
    EXPECT_EQ(terminal.ScreenText(), "before\nafter");
}

} // namespace
