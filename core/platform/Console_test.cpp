// The console on a real pseudo-terminal: each test runs the console in a
// child process whose standard input and output are the terminal, and plays
// the terminal emulator on the master side.
#include "kit/Pty.h"
#include "platform/ConsoleCore.h"
#include "platform/Terminal.h"
#include "vantor/Console.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 30;
constexpr int kTimeoutMs = 5000;
// kInitDone ends the bytes ConInit writes (the clear at the end of InitBytes), so seeing it means
// the console is set up and reading. kRestoreDone is the alternate-screen exit that the
// xterm-256color capabilities send when the terminal is given back.
constexpr std::string_view kInitDone = "\x1b[2J";
constexpr std::string_view kRestoreDone = "\x1b[?1049l";

// A child process on the slave side of a new pseudo-terminal.
class PtyChild {
public:
    // Runs `body` in a child (with the terminal as its controlling terminal);
    // its result is the child's exit status.
    explicit PtyChild(const std::function<int()>& body)
        : m_pty(kWidth, kHeight)
        , m_master(m_pty.Master())
        , m_slave(m_pty.Slave())
    {
        // A pseudo-terminal that could not be made leaves m_pid at -1, so Started is false and
        // each test stops at its ASSERT.
        if (!m_pty.Ok())
            return;
        // Taken before the child can change anything; ModesRestored compares against these modes.
        tcgetattr(m_slave, &m_before);
        m_pid = fork();
        if (m_pid == 0) {
            m_pty.AttachChild(testkit::PtyStreams::InputOutput);
            // TERM decides which TerminalCaps ConInit loads, and the escape sequences the tests
            // look for are those of xterm-256color.
            setenv("TERM", "xterm-256color", 1);
            // _exit skips atexit handlers and static destructors, so ~Console does not run in the
            // child. The terminal is given back only by ConDone, a signal or ConEmergencyRestore.
            _exit(body());
        }
    }

    ~PtyChild()
    {
        // m_status stays -1 until Wait sees the child end; a child that outlived its test is
        // killed and reaped here so that none is left behind.
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    int Master() const { return m_master; }
    const std::string& Output() const { return m_output; }

    // Reads the terminal output until `marker` shows up after `from`;
    // false on time-out.
    bool ReadUntil(std::string_view marker, size_t from = 0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (m_output.find(marker, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            ReadSome(50);
        }
        return true;
    }

    void Send(std::string_view bytes)
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // Waits for the child to end, reading its output meanwhile.
    int Wait()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        // Reading the master while waiting keeps a child that writes a lot from blocking on a full
        // terminal buffer.
        while (m_status < 0 && std::chrono::steady_clock::now() < deadline) {
            ReadSome(20);
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = status;
        }
        // Drains what the child wrote just before it ended; m_status is still -1 after a time-out.
        ReadSome(0);
        return m_status;
    }

    // The terminal's modes now match those before the child ran.
    bool ModesRestored() const
    {
        termios now = {};
        tcgetattr(m_slave, &now);
        return now.c_iflag == m_before.c_iflag && now.c_oflag == m_before.c_oflag
            && now.c_cflag == m_before.c_cflag && now.c_lflag == m_before.c_lflag
            && now.c_cc[VMIN] == m_before.c_cc[VMIN] && now.c_cc[VTIME] == m_before.c_cc[VTIME];
    }

    bool InRawMode() const
    {
        termios now = {};
        tcgetattr(m_slave, &now);
        // Raw means line editing, echo and signal keys are all off: ICANON, ECHO and ISIG are
        // clear.
        return !(now.c_lflag & (ICANON | ECHO | ISIG));
    }

private:
    void ReadSome(int timeoutMs)
    {
        pollfd fd = { m_master, POLLIN, 0 };
        // Waits up to timeoutMs only for the first chunk; after that the timeout is 0, so it takes
        // what is ready and returns.
        while (poll(&fd, 1, timeoutMs) > 0) {
            char buffer[4096];
            ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                return;
            m_output.append(buffer, static_cast<size_t>(n));
            timeoutMs = 0;
        }
    }

    testkit::Pty m_pty;
    int m_master;
    int m_slave;
    pid_t m_pid = -1;
    int m_status = -1;
    termios m_before = {};
    std::string m_output;
};

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Reads keys until one typing `last` comes or a second passes; the events
// before it go to `events`.
bool ReadKeysUntil(char32_t last, std::vector<KeyEvent>* events)
{
    for (int i = 0; i < 100; ++i) {
        ConWait(10);
        KeyEvent event;
        while (ConInput(&event) == 0) {
            if (event.ch == last)
                return true;
            events->push_back(event);
        }
    }
    return false;
}

TEST(ConsoleTest, RefusesWhenNotATerminal)
{
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // Standard input is /dev/null and standard output a pipe, so neither is a terminal.
        int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        int16_t width = 7;
        // width keeps its 7 because a refused ConInit writes nothing back. ConDone, ConInput,
        // ConGetSavedScreen and ConFlush all refuse too while nothing is taken.
        bool refused = ConInit(&width, nullptr) == -1 && width == 7 && ConDone() == -1;
        KeyEvent event;
        refused = refused && ConInput(&event) == -1 && ConGetSavedScreen() == nullptr
            && ConFlush() == -1;
        _exit(refused ? 0 : 1);
    }
    // The parent closes its own write end, so the read below gets end of file once the child has
    // exited instead of blocking.
    close(output[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(ExitedWith(status, 0));
    char byte;
    EXPECT_EQ(read(output[0], &byte, 1), 0) << "nothing may be written";
    close(output[0]);
}

TEST(ConsoleTest, RefusesWhenOnlyInputIsATerminal)
{
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    PtyChild child([&] {
        // Only standard output moves to the pipe. Standard input stays the pseudo-terminal, and
        // ConInit must still refuse without touching its modes.
        dup2(output[1], STDOUT_FILENO);
        return ConInit(nullptr, nullptr) == -1 ? 0 : 1;
    });
    ASSERT_TRUE(child.Started());
    close(output[1]);
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    EXPECT_TRUE(child.ModesRestored());
    EXPECT_EQ(child.Output(), "");
    char byte;
    EXPECT_EQ(read(output[0], &byte, 1), 0);
    close(output[0]);
}

TEST(ConsoleTest, GivesTheTerminalBackAfterDone)
{
    PtyChild child([] {
        int16_t width = 0;
        int16_t height = 0;
        if (ConInit(&width, &height) != 0 || width != kWidth || height != kHeight)
            return 1;
        const Cell* saved = ConGetSavedScreen();
        // The background is width times height cells, and its last one is blank on a fresh
        // console. A second ConInit is refused while the terminal is taken.
        if (saved == nullptr || !(saved[kWidth * kHeight - 1] == Cell {})
            || ConInit(nullptr, nullptr) != -1)
            return 2;
        // Attribute 0x1F is a bright white foreground (F) on a blue background (1). Written at x
        // 3, y 2, it shows below as ESC[3;4H ESC[0;97;44m, with rows and columns counting from 1.
        Cell cells[] = { { U'h', 0x1F }, { U'i', 0x1F } };
        ConWrite(3, 2, cells, 2);
        ConSetCursorSize(0);
        ConFlush();
        if (ConDone() != 0)
            return 3;
        return ConDone() == -1 ? 0 : 4;
    });
    ASSERT_TRUE(child.Started());
    // This terminal never answers the keyboard query; ConDone must not hang.
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    EXPECT_TRUE(child.ModesRestored());
    const std::string& out = child.Output();
    size_t drawn = out.find("\x1b[3;4H\x1b[0;97;44mhi");
    ASSERT_NE(drawn, std::string::npos) << out;
    EXPECT_LT(out.find("\x1b[?1049h"), drawn);
    EXPECT_LT(out.find("\x1b[?2004h"), drawn);
    // The restore bytes after the drawing: paste off, keypad modes off, autowrap on, default
    // cursor shape, cursor shown, title popped.
    for (std::string_view restore :
        { "\x1b[?2004l", "\x1b[?1l\x1b>", "\x1b[?7h", "\x1b[0 q", "\x1b[?25h", "\x1b[23;2t" })
        EXPECT_NE(out.find(restore, drawn), std::string::npos)
            << "missing after drawing: " << restore.substr(1);
    EXPECT_NE(out.find(kRestoreDone, drawn), std::string::npos);
    // Without an answer m_queryPending stays set, so neither the kitty flags nor modifyOtherKeys
    // were ever pushed; ConDone waited kReplyWaitMs at most.
    EXPECT_EQ(out.find("\x1b[>"), std::string::npos) << "no keyboard mode without an answer";
}

TEST(ConsoleTest, KittyTerminalDeliversCtrlCAsAKey)
{
    PtyChild child([] {
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        std::vector<KeyEvent> events;
        bool gotX = ReadKeysUntil(U'x', &events);
        ConDone();
        if (!gotX || events.size() != 1)
            return 2;
        return events[0].Code() == 'c' && events[0].Mods() == KeyEvent::kLeftCtrl
                && events[0].ch == 3
            ? 0
            : 3;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kInitDone));
    // With the keyboard not yet known, ConInit asks for the kitty flags and then the device
    // attributes.
    EXPECT_NE(child.Output().find("\x1b[?u\x1b[c"), std::string::npos);
    // The kitty flags answer comes first and then the device attributes, which close the reply.
    // TakeKeyboardReply then chooses the kitty protocol and pushes flags 31.
    child.Send("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(child.ReadUntil("\x1b[>31u"));
    // A kitty key event: code 99 ('c') with modifier 5, that is 1 plus 4 for Ctrl. The plain 'x'
    // that follows ends ReadKeysUntil.
    child.Send("\x1b[99;5ux");
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    EXPECT_TRUE(child.ModesRestored());
    const std::string& out = child.Output();
    size_t pop = out.find("\x1b[<u");
    ASSERT_NE(pop, std::string::npos);
    // The flags are popped before leaving the alternate screen they were pushed on.
    EXPECT_LT(pop, out.find(kRestoreDone)) << "the flags belong to the alternate screen";
}

TEST(ConsoleTest, LegacyTerminalGetsModifyOtherKeys)
{
    PtyChild child([] {
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        std::vector<KeyEvent> events;
        bool gotX = ReadKeysUntil(U'x', &events);
        ConDone();
        // Raw input: Ctrl+C is a key, not an interrupt.
        return gotX && events.size() == 1 && events[0].ch == 3 ? 0 : 2;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kInitDone));
    // Device attributes alone, with no kitty answer before them, make the terminal Legacy, so
    // modifyOtherKeys 2 is switched on.
    child.Send("\x1b[?1;2c");
    ASSERT_TRUE(child.ReadUntil("\x1b[>4;2m"));
    // A bare 0x03 byte: with ISIG off it reaches the console as a key with ch 3 instead of raising
    // SIGINT.
    child.Send("\x03x");
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    EXPECT_TRUE(child.ModesRestored());
    EXPECT_NE(child.Output().find("\x1b[>4m"), std::string::npos);
}

TEST(ConsoleTest, ReportsAResize)
{
    PtyChild child([] {
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        int16_t width = 0;
        int16_t height = 0;
        int result = 2;
        for (int i = 0; i < 300 && result == 2; ++i) {
            ConWait(20);
            if (ConCheckResize(&width, &height) == 1)
                result = width == 90 && height == 20 && ConGetSavedScreen() != nullptr ? 0 : 3;
        }
        ConDone();
        return result;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kInitDone));
    winsize size = {};
    size.ws_col = 90;
    size.ws_row = 20;
    // Setting the size on the master side changes what the child's terminal reports, and the
    // kernel sends SIGWINCH to the terminal's foreground process group. ConCheckResize then
    // returns 1 with 90 by 20.
    ioctl(child.Master(), TIOCSWINSZ, &size);
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
}

// The main screen shown: what is drawn meanwhile stays off the terminal;
// back on the alternate screen, it is cleared and the next drawing is sent
// whole.
TEST(ConsoleTest, ShowsTheMainScreenUntilToldBack)
{
    PtyChild child([] {
        if (ConInit(nullptr, nullptr) != 0 || ConMainScreenShown())
            return 1;
        if (ConShowMainScreen(1) != 0 || !ConMainScreenShown() || ConShowMainScreen(1) != -1)
            return 2;
        Cell hidden[] = { { U'h', 0x1F } };
        // Written while the main screen is shown: FlushLocked takes the encoded bytes but drops
        // them, so "44mh" never reaches the output.
        ConWrite(1, 1, hidden, 1);
        ConFlush();
        // Back on the alternate screen, which is cleared and gets a new ScreenEncoder, so the next
        // ConFlush sends the 's' at x 2, y 2 as ESC[3;3H.
        if (ConShowMainScreen(0) != 0 || ConMainScreenShown())
            return 3;
        Cell shown[] = { { U's', 0x1F } };
        ConWrite(2, 2, shown, 1);
        ConFlush();
        // A console given back and taken again is on its alternate screen.
        ConShowMainScreen(1);
        ConDone();
        // ConInit sets m_mainShown back to false, although the console was given back while the
        // main screen was shown.
        if (ConInit(nullptr, nullptr) != 0 || ConMainScreenShown())
            return 4;
        ConDone();
        return 0;
    });
    ASSERT_TRUE(child.Started());
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    const std::string& out = child.Output();
    size_t left = out.find("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << out;
    size_t back = out.find("\x1b[?1049h", left);
    ASSERT_NE(back, std::string::npos) << out;
    size_t cleared = out.find("\x1b[2J", back);
    EXPECT_EQ(out.find("44mh"), std::string::npos) << "nothing drawn on the main screen";
    EXPECT_NE(out.find("\x1b[3;3H\x1b[0;97;44ms", cleared), std::string::npos) << out;
}

class ConsoleSignalTest : public ::testing::TestWithParam<int> { };

// SIGQUIT and SIGINT (which only kill sends: the keys are keys) end the
// program at once.
TEST_P(ConsoleSignalTest, GivesTheTerminalBackAndEndsBySignal)
{
    int signal = GetParam();
    PtyChild child([] {
        // No core file, which SIGQUIT would otherwise leave behind.
        rlimit noCore = { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        KeyEvent event;
        for (;;) {
            ConWait(-1);
            while (ConInput(&event) == 0) { }
        }
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kInitDone));
    EXPECT_TRUE(child.InRawMode());
    // Output up to here is the setting up; the restore bytes are searched only after it.
    size_t taken = child.Output().size();
    kill(child.Pid(), signal);
    int status = child.Wait();
    // The child dies by that very signal, not by an exit, and the terminal is still given back on
    // the way.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(child.ModesRestored());
    EXPECT_NE(child.Output().find(kRestoreDone, taken), std::string::npos);
    EXPECT_NE(child.Output().find("\x1b[?2004l", taken), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EndSignals, ConsoleSignalTest, ::testing::Values(SIGQUIT, SIGINT),
    [](const ::testing::TestParamInfo<int>& info) {
        return std::string(sigabbrev_np(info.param));
    });

class ConsoleCloseSignalTest : public ::testing::TestWithParam<int> { };

// SIGHUP and SIGTERM ask the program to close: input ends, as when the
// terminal goes away, so that every loop ends and the program can close in
// order; the console tells which signal it was.
TEST_P(ConsoleCloseSignalTest, EndsInputSoTheProgramClosesInOrder)
{
    int signal = GetParam();
    PtyChild child([signal] {
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        KeyEvent event;
        int got = 0;
        // ConInput returns -1 once Terminal::CloseSignal is set, which ends this loop as a lost
        // terminal would.
        while ((got = ConInput(&event)) >= 0)
            ConWait(-1);
        ConDone();
        // CloseSignal still holds the signal after ConDone, so the program can tell which request
        // closed it.
        return Terminal::CloseSignal() == signal ? 0 : 2;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kInitDone));
    size_t taken = child.Output().size();
    kill(child.Pid(), signal);
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    EXPECT_TRUE(child.ModesRestored());
    EXPECT_NE(child.Output().find(kRestoreDone, taken), std::string::npos);
}

// A program that does not close (it is stuck) ends at the second request.
TEST_P(ConsoleCloseSignalTest, ASecondOneEndsAtOnce)
{
    int signal = GetParam();
    PtyChild child([] {
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        KeyEvent event;
        // Input ends at the first signal, but the child then hangs instead of calling ConDone.
        while (ConInput(&event) >= 0)
            ConWait(-1);
        // Written straight to standard output so the test knows the first signal was seen before
        // it sends the second.
        [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, "asked", 5);
        for (;;)
            pause();
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil(kInitDone));
    kill(child.Pid(), signal);
    ASSERT_TRUE(child.ReadUntil("asked"));
    kill(child.Pid(), signal);
    int status = child.Wait();
    // The second request ends the process by the signal itself, and the modes are still restored
    // although ConDone never ran.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(child.ModesRestored());
}

INSTANTIATE_TEST_SUITE_P(CloseSignals, ConsoleCloseSignalTest, ::testing::Values(SIGTERM, SIGHUP),
    [](const ::testing::TestParamInfo<int>& info) {
        return std::string(sigabbrev_np(info.param));
    });

TEST(ConsoleTest, EmergencyRestoreIsHarmlessWhenNotTaken)
{
    PtyChild child([] {
        ConEmergencyRestore();
        if (ConInit(nullptr, nullptr) != 0)
            return 1;
        // The first call after ConInit gives the terminal back; the second finds it given back
        // already.
        ConEmergencyRestore();
        ConEmergencyRestore();
        return 0;
    });
    ASSERT_TRUE(child.Started());
    EXPECT_TRUE(ExitedWith(child.Wait(), 0));
    EXPECT_TRUE(child.ModesRestored());
    const std::string& out = child.Output();
    size_t restore = out.find(kRestoreDone);
    ASSERT_NE(restore, std::string::npos);
    // The alternate-screen exit appears once in all the output: neither the second call nor the
    // child's _exit adds a restore.
    EXPECT_EQ(out.find(kRestoreDone, restore + 1), std::string::npos) << "restored once";
}

} // namespace
