// Runs a program in a pseudo-terminal of its own and relays between it and
// the real terminal.
#include "platform/ChildTerminal.h"

#include "platform/ChildTerminalKeeper.h"
#include "platform/Terminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kChunk = 65536;
// Typed input the program has not taken yet is kept up to this much; the
// terminal is not read meanwhile.
constexpr size_t kMaxPendingInput = 65536;
// After the program has ended, output still on its way is read until the
// pseudo-terminal is closed or quiet this long, and no longer than the
// limit: a background job may go on writing.
constexpr int kQuietMs = 50;
constexpr int kMaxDrainMs = 1000;
// How often the end of the program is looked for when there is no wake-up
// pipe, and how long to wait after a failed poll.
constexpr int kFallbackPollMs = 50;

// The real terminal's size, as a pseudo-terminal takes it.
winsize TerminalSize()
{
    int width = 0;
    int height = 0;
    Terminal::Size(&width, &height);
    winsize size {};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    return size;
}

// Wakes the relay when a child of the process ends or stops.
class ChildSignalWake {
public:
    ChildSignalWake()
    {
        struct sigaction action { };
        action.sa_handler = OnChild;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGCHLD, &action, &m_old);
    }
    ~ChildSignalWake() { sigaction(SIGCHLD, &m_old, nullptr); }
    ChildSignalWake(const ChildSignalWake&) = delete;
    ChildSignalWake& operator=(const ChildSignalWake&) = delete;

private:
    static void OnChild(int)
    {
        int saved = errno;
        Terminal::Wake();
        errno = saved;
    }

    struct sigaction m_old { };
};

// The real terminal in raw mode while the program runs. Giving it back
// writes nothing: the screen stays as the program left it.
class RawTerminal {
public:
    RawTerminal()
    {
        Terminal::SetRestore("");
        m_taken = Terminal::Take();
    }
    ~RawTerminal()
    {
        if (m_taken)
            Terminal::Release();
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    bool m_taken = false;
};

int MsSince(std::chrono::steady_clock::time_point start)
{
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace

ChildTerminal::ChildTerminal(Observer& observer)
    : m_observer(observer)
    , m_buffer(kChunk)
{ }

int ChildTerminal::Run(const char* path, const char* const argv[], int* error)
{
    *error = 0;
    if (!Open(error))
        return -1;
    // Before the fork, so that no end of the program is missed.
    ChildSignalWake wake;
    RawTerminal raw;
    if (!Start(path, argv, error))
        return -1;
    Relay();
    Drain();
    TakeReport();
    *error = m_startError != 0 ? m_startError : m_waitError;
    return *error != 0 ? -1 : ChildExitStatus(m_status);
}

// A pseudo-terminal with the real one's size and modes, except that Ctrl+Z
// makes no stop signal: a process stopped between a shell's vfork and its
// exec leaves the shell waiting for it, where nothing outside sees a stop
// to undo. Programs that read keys raw still get Ctrl+Z as a key.
bool ChildTerminal::Open(int* error)
{
    winsize size = TerminalSize();
    termios modes {};
    bool haveModes = tcgetattr(STDIN_FILENO, &modes) == 0;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, haveModes ? &modes : nullptr, &size) != 0) {
        *error = errno;
        return false;
    }
    m_master = FsFd(master);
    m_slave = FsFd(slave);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

bool ChildTerminal::Start(const char* path, const char* const argv[], int* error)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = errno;
        return false;
    }
    m_report = FsFd(report[0]);
    FsFd reportWrite(report[1]);
    const KeeperPlan plan
        = { path, argv, environ, m_slave.Get(), m_master.Get(), reportWrite.Get() };
    pid_t keeper = fork();
    if (keeper == 0)
        RunKeeper(plan);
    if (keeper < 0) {
        *error = errno;
        return false;
    }
    m_keeper = keeper;
    // From now on only the program's side holds the slave, so that its
    // end shows as the end of the output.
    m_slave.Close();
    return true;
}

void ChildTerminal::Relay()
{
    while (!Reap()) {
        // Keys wait on the terminal until the program is in the foreground,
        // so that an early Ctrl+C is not lost on the keeper.
        bool takeInput = m_started && m_inputOpen && m_input.size() < kMaxPendingInput;
        short masterEvents = static_cast<short>(POLLIN | (m_input.empty() ? 0 : POLLOUT));
        pollfd fds[] = {
            { takeInput ? STDIN_FILENO : -1, POLLIN, 0 },
            { m_outputOpen ? m_master.Get() : -1, masterEvents, 0 },
            { Terminal::WakeFd(), POLLIN, 0 },
            { m_started ? -1 : m_report.Get(), POLLIN, 0 },
        };
        int ready = poll(fds, std::size(fds), fds[2].fd < 0 ? kFallbackPollMs : -1);
        if (ready <= 0) {
            if (ready < 0 && errno != EINTR)
                poll(nullptr, 0, kFallbackPollMs);
            continue;
        }
        if (fds[2].revents != 0) {
            Terminal::DrainWake();
            PassResize();
        }
        if (fds[3].revents != 0)
            TakeReport();
        if (fds[0].revents != 0)
            ReadInput();
        if (fds[1].revents & POLLOUT)
            WriteInput();
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
            ReadOutput();
    }
}

// True once the keeper, and with it the program, has ended.
bool ChildTerminal::Reap()
{
    int status = 0;
    pid_t got = waitpid(m_keeper, &status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR))
        return false;
    m_status = status;
    m_waitError = got < 0 ? errno : 0;
    return true;
}

void ChildTerminal::ReadInput()
{
    ssize_t n = read(STDIN_FILENO, m_buffer.data(), m_buffer.size());
    if (n > 0)
        m_input.append(m_buffer.data(), static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        m_inputOpen = false;
}

void ChildTerminal::WriteInput()
{
    ssize_t n = write(m_master.Get(), m_input.data(), m_input.size());
    if (n > 0)
        m_input.erase(0, static_cast<size_t>(n));
    else if (n < 0 && errno != EINTR && errno != EAGAIN)
        m_input.clear();
}

ChildTerminal::Got ChildTerminal::ReadOutput()
{
    ssize_t n = read(m_master.Get(), m_buffer.data(), m_buffer.size());
    if (n > 0) {
        std::string_view bytes(m_buffer.data(), static_cast<size_t>(n));
        Terminal::Write(bytes);
        m_observer.Output(bytes);
        return Got::Data;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return Got::Nothing;
    // Every copy of the slave is closed: nobody reads the input any more.
    m_outputOpen = false;
    m_input.clear();
    return Got::Closed;
}

void ChildTerminal::PassResize()
{
    if (!Terminal::TakeResize())
        return;
    winsize size = TerminalSize();
    ioctl(m_master.Get(), TIOCSWINSZ, &size);
    m_observer.Resized(size.ws_col, size.ws_row);
}

void ChildTerminal::Drain()
{
    auto start = std::chrono::steady_clock::now();
    while (m_outputOpen) {
        int left = kMaxDrainMs - MsSince(start);
        if (left <= 0)
            return;
        pollfd fd = { m_master.Get(), POLLIN, 0 };
        int ready = poll(&fd, 1, std::min(kQuietMs, left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || ReadOutput() == Got::Nothing)
            return;
    }
}

// Reads the start report: the errno of a program that could not be
// started, or its end, once the program runs in the foreground.
void ChildTerminal::TakeReport()
{
    int error = 0;
    ssize_t got = read(m_report.Get(), &error, sizeof error);
    if (got == static_cast<ssize_t>(sizeof error))
        m_startError = error;
    m_started = m_started || got >= 0;
}
