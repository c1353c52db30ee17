#include "platform/Terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
constexpr int kMaxSide = 32767;

std::atomic<bool> g_taken { false };
std::atomic<bool> g_resized { false };
std::atomic<bool> g_continued { false };
std::atomic<bool> g_stopping { false };
std::atomic<int> g_closeSignal { 0 };
termios g_saved;
termios g_raw;

// Bytes kept for the signal handlers. Two buffers: the one in use stays
// intact while the other is filled, so that a signal never reads a
// half-written string.
class SignalBytes {
public:
    void Set(std::string_view bytes)
    {
        int next = 1 - m_index.load();
        size_t length = std::min(bytes.size(), Terminal::kMaxRestore);
        std::memcpy(m_bytes[next], bytes.data(), length);
        m_length[next] = length;
        m_index = next;
    }
    const char* Data() const { return m_bytes[m_index.load()]; }
    size_t Length() const { return m_length[m_index.load()]; }

private:
    char m_bytes[2][Terminal::kMaxRestore] = {};
    size_t m_length[2] = {};
    std::atomic<int> m_index { 0 };
};

SignalBytes g_restore;
SignalBytes g_retake;

std::atomic<int> g_wakeRead { -1 };
std::atomic<int> g_wakeWrite { -1 };

// The self-pipe that wakes Wait, made by the first Take and kept for the
// process, because ConWake may come from any thread at any time. The ends
// are read through the atomics, which stay valid (-1) after it is gone.
class WakePipe {
public:
    WakePipe()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        g_wakeRead = fds[0];
        g_wakeWrite = fds[1];
    }
    ~WakePipe()
    {
        for (int fd : { g_wakeRead.exchange(-1), g_wakeWrite.exchange(-1) }) {
            if (fd >= 0)
                close(fd);
        }
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
};

void MakeWakePipe() { static const WakePipe pipe; }

void DrainWakePipe(int fd)
{
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) { }
}

bool WriteAll(const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(STDOUT_FILENO, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Gives the terminal back, then ends the process the way the signal asks.
void OnEndSignal(int signal)
{
    Terminal::EmergencyRestore();
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    // Blocked while this handler runs; delivered with the default action
    // when it returns.
    raise(signal);
}

// The terminal closing or a polite request to end: the program closes as
// the user would have it close, stopping its jobs and storing its settings,
// once the event loop sees the request. A second one ends it at once.
void OnCloseSignal(int signal)
{
    int none = 0;
    if (!g_closeSignal.compare_exchange_strong(none, signal)) {
        OnEndSignal(signal);
        return;
    }
    int saved = errno;
    Terminal::Wake();
    errno = saved;
}

void OnResize(int)
{
    int saved = errno;
    g_resized = true;
    Terminal::Wake();
    errno = saved;
}

// Raw mode again and the picture set up anew; the event loop then draws
// everything, at the terminal's size of now.
void Retake()
{
    WriteAll(g_retake.Data(), g_retake.Length());
    tcsetattr(STDIN_FILENO, TCSANOW, &g_raw);
    g_resized = true;
    g_continued = true;
    Terminal::Wake();
}

// Running again after a stop, ours or a SIGSTOP's: whoever had the terminal
// meanwhile may have changed it.
void OnContinue(int)
{
    int saved = errno;
    g_stopping = false;
    if (g_taken)
        Retake();
    errno = saved;
}

// A stop asked for from outside (kill -TSTP; Ctrl+Z itself is a key): the
// terminal goes back to the shell as it was, then the process stops as the
// signal's default would have it. A stop that the system refuses (nobody
// could continue this process) takes the terminal straight back.
void OnStopSignal(int signal)
{
    int saved = errno;
    if (g_taken) {
        WriteAll(g_restore.Data(), g_restore.Length());
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_stopping = true;
    }
    struct sigaction ours = {};
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigaction(signal, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    raise(signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    pthread_sigmask(SIG_BLOCK, &only, nullptr);
    sigaction(signal, &ours, nullptr);
    if (g_stopping.exchange(false) && g_taken)
        Retake();
    errno = saved;
}

struct Handled {
    int signal;
    void (*handler)(int);
    int flags;
};

// clang-format off
constexpr Handled kHandled[] = {
    { SIGTERM,  OnCloseSignal, 0 },
    { SIGHUP,   OnCloseSignal, 0 },
    { SIGQUIT,  OnEndSignal,   0 },
    { SIGINT,   OnEndSignal,   0 },
    { SIGWINCH, OnResize,      SA_RESTART },
    { SIGTSTP,  OnStopSignal,  SA_RESTART },
    { SIGCONT,  OnContinue,    SA_RESTART },
};
// clang-format on

struct sigaction g_old[std::size(kHandled)];

void InstallHandlers()
{
    for (size_t i = 0; i < std::size(kHandled); ++i) {
        struct sigaction action = {};
        // Each handler runs alone, but a continue may come while a stop
        // handler waits for it.
        sigfillset(&action.sa_mask);
        if (kHandled[i].handler == OnStopSignal)
            sigdelset(&action.sa_mask, SIGCONT);
        action.sa_handler = kHandled[i].handler;
        action.sa_flags = kHandled[i].flags;
        sigaction(kHandled[i].signal, &action, &g_old[i]);
    }
}

void RemoveHandlers()
{
    for (size_t i = 0; i < std::size(kHandled); ++i)
        sigaction(kHandled[i].signal, &g_old[i], nullptr);
}

termios RawMode(termios mode)
{
    mode.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    mode.c_oflag &= ~OPOST;
    mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~(CSIZE | PARENB);
    mode.c_cflag |= CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// Writes the restore bytes and sets the saved modes, once per Take.
void Restore(int when)
{
    if (!g_taken.exchange(false))
        return;
    WriteAll(g_restore.Data(), g_restore.Length());
    tcsetattr(STDIN_FILENO, when, &g_saved);
}

} // namespace

namespace Terminal {

bool Available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool Take()
{
    MakeWakePipe();
    if (tcgetattr(STDIN_FILENO, &g_saved) != 0)
        return false;
    g_raw = RawMode(g_saved);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &g_raw) != 0)
        return false;
    g_resized = false;
    g_continued = false;
    g_taken = true;
    InstallHandlers();
    return true;
}

unsigned char EraseByte()
{
    termios modes {};
    if (tcgetattr(STDIN_FILENO, &modes) != 0 || modes.c_cc[VERASE] == _POSIX_VDISABLE)
        return 0x7F;
    return modes.c_cc[VERASE];
}

void Release()
{
    Restore(TCSADRAIN);
    RemoveHandlers();
}

void SetRestore(std::string_view bytes) { g_restore.Set(bytes); }

void SetRetake(std::string_view bytes) { g_retake.Set(bytes); }

void EmergencyRestore()
{
    int saved = errno;
    Restore(TCSANOW);
    errno = saved;
}

bool Write(std::string_view bytes) { return WriteAll(bytes.data(), bytes.size()); }

long Read(char* buffer, size_t size)
{
    pollfd input = { STDIN_FILENO, POLLIN, 0 };
    int ready = poll(&input, 1, 0);
    if (ready <= 0)
        return ready == 0 || errno == EINTR ? 0 : -1;
    if (input.revents & POLLNVAL)
        return -1;
    ssize_t n = read(STDIN_FILENO, buffer, size);
    if (n > 0)
        return n;
    // End of input: the terminal went away.
    if (n == 0)
        return -1;
    return errno == EINTR || errno == EAGAIN ? 0 : -1;
}

bool Wait(int timeoutMs)
{
    int wakeRead = g_wakeRead.load();
    pollfd fds[2] = { { STDIN_FILENO, POLLIN, 0 }, { wakeRead, POLLIN, 0 } };
    int ready = poll(fds, wakeRead >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR;
    if (fds[1].revents & POLLIN)
        DrainWakePipe(wakeRead);
    return ready > 0;
}

void Wake()
{
    int fd = g_wakeWrite.load();
    if (fd < 0)
        return;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t ignored = write(fd, "", 1);
}

int WakeFd() { return g_wakeRead.load(); }

void DrainWake()
{
    if (int fd = g_wakeRead.load(); fd >= 0)
        DrainWakePipe(fd);
}

bool Taken() { return g_taken.load(); }

bool TakeResize() { return g_resized.exchange(false); }

bool TakeContinued() { return g_continued.exchange(false); }

int CloseSignal() { return g_closeSignal.load(); }

void Size(int* width, int* height)
{
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0)
        size = {};
    *width = size.ws_col > 0 ? std::min<int>(size.ws_col, kMaxSide) : kDefaultWidth;
    *height = size.ws_row > 0 ? std::min<int>(size.ws_row, kMaxSide) : kDefaultHeight;
}

} // namespace Terminal
