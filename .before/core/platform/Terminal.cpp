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

constexpr int kEndSignals[] = { SIGTERM, SIGHUP, SIGQUIT, SIGINT };
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
constexpr int kMaxSide = 32767;

std::atomic<bool> g_taken { false };
std::atomic<bool> g_resized { false };
termios g_saved;

// Two restore buffers: the one in use stays intact while the other is
// filled, so that a signal never reads a half-written string.
char g_restore[2][Terminal::kMaxRestore];
size_t g_restoreLength[2];
std::atomic<int> g_restoreIndex { 0 };

struct sigaction g_oldEnd[std::size(kEndSignals)];
struct sigaction g_oldWinch;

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

void OnResize(int)
{
    int saved = errno;
    g_resized = true;
    Terminal::Wake();
    errno = saved;
}

void InstallHandlers()
{
    struct sigaction action = {};
    sigfillset(&action.sa_mask);
    action.sa_handler = OnEndSignal;
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &action, &g_oldEnd[i]);
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &g_oldWinch);
}

void RemoveHandlers()
{
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &g_oldEnd[i], nullptr);
    sigaction(SIGWINCH, &g_oldWinch, nullptr);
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
    int index = g_restoreIndex.load();
    WriteAll(g_restore[index], g_restoreLength[index]);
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
    termios raw = RawMode(g_saved);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return false;
    g_resized = false;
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

void SetRestore(std::string_view bytes)
{
    int next = 1 - g_restoreIndex.load();
    size_t length = std::min(bytes.size(), kMaxRestore);
    std::memcpy(g_restore[next], bytes.data(), length);
    g_restoreLength[next] = length;
    g_restoreIndex = next;
}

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

void Size(int* width, int* height)
{
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0)
        size = {};
    *width = size.ws_col > 0 ? std::min<int>(size.ws_col, kMaxSide) : kDefaultWidth;
    *height = size.ws_row > 0 ? std::min<int>(size.ws_row, kMaxSide) : kDefaultHeight;
}

} // namespace Terminal
