// Running commands: the command line through the shell, documents through
// the desktop's opener, programs with argument vectors.
#include "platform/ChildTerminal.h"
#include "platform/KeError.h"
#include "platform/UserConsole.h"
#include "vantor/Kernel.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kShell = "/bin/sh";
constexpr const char* kOpener = "xdg-open";
constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";
constexpr int kErrorBadFormat = 11;
// Signals a child gets back with their default action: the program may
// ignore or catch them, its children must not inherit that.
constexpr int kChildDefaultSignals[]
    = { SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGXFSZ };

// A file descriptor, closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    { }
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

std::mutex g_shieldMutex;
int g_shieldDepth = 0;
struct sigaction g_savedInt { };
struct sigaction g_savedQuit { };

// While a foreground child runs, Ctrl+C and Ctrl+\ on the terminal are meant
// for the child alone: the program ignores them, as system() does. Nested
// and concurrent runs share one saved state.
class InterruptShield {
public:
    InterruptShield()
    {
        std::lock_guard lock(g_shieldMutex);
        if (g_shieldDepth++ > 0)
            return;
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &g_savedInt);
        sigaction(SIGQUIT, &ignore, &g_savedQuit);
    }
    ~InterruptShield()
    {
        std::lock_guard lock(g_shieldMutex);
        if (--g_shieldDepth > 0)
            return;
        sigaction(SIGINT, &g_savedInt, nullptr);
        sigaction(SIGQUIT, &g_savedQuit, nullptr);
    }
    InterruptShield(const InterruptShield&) = delete;
    InterruptShield& operator=(const InterruptShield&) = delete;
};

// The program of a command line: a double-quoted first word, or the text
// before the first blank. False when the quote is never closed.
bool SplitProgram(std::string_view line, std::string* program)
{
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
            return false;
        *program = line.substr(1, close - 1);
        return true;
    }
    *program = line.substr(0, line.find(' '));
    return true;
}

// A document: an existing regular file that is no program for its owner.
bool IsDocument(const std::string& path)
{
    struct stat info { };
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && (info.st_mode & S_IXUSR) == 0;
}

// The full path of a program found in PATH, or "".
std::string FindInPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : kDefaultPath;
    while (true) {
        size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        struct stat info { };
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return "";
        dirs.remove_prefix(colon + 1);
    }
}

void ResetChildSignals()
{
    for (int signal : kChildDefaultSignals)
        std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

// The grandchild's side of StartDetached: its own session, standard streams
// on /dev/null, then the program. Only async-signal-safe calls here; an exec
// failure is reported through `reportFd`.
[[noreturn]] void RunDetached(const char* const argv[], int reportFd)
{
    setsid();
    pid_t grandchild = fork();
    if (grandchild != 0)
        _exit(grandchild > 0 ? 0 : 1);
    ResetChildSignals();
    int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2 && null >= 0; ++fd)
        dup2(null, fd);
    if (null > 2)
        close(null);
    execve(argv[0], const_cast<char* const*>(argv), environ);
    int error = errno;
    [[maybe_unused]] ssize_t reported = write(reportFd, &error, sizeof error);
    _exit(127);
}

// Starts `program file` detached from this process (a double fork, so no
// zombie is left and nobody waits for it); true when the program started.
bool StartDetached(const std::string& program, const std::string& file)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    Fd readEnd(fds[0]);
    Fd writeEnd(fds[1]);
    const char* argv[] = { program.c_str(), file.c_str(), nullptr };
    pid_t child = fork();
    if (child == 0)
        RunDetached(argv, writeEnd.Get());
    writeEnd.Close();
    if (child < 0 || WaitFor(child) != 0)
        return false;
    // The pipe closes unread when the exec succeeded.
    int error = 0;
    ssize_t got;
    do {
        got = read(readEnd.Get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

// Opens a document with the desktop's opener; false when there is none or
// it could not be started.
bool OpenDocument(const std::string& file)
{
    std::string opener = FindInPath(kOpener);
    return !opener.empty() && StartDetached(opener, file);
}

int StartFailed(int error)
{
    KeSetError(error == ENOEXEC ? kErrorBadFormat : KeErrorFromErrno(error));
    return -1;
}

// Runs the program through the user console's pseudo-terminal.
int RunCaptured(const char* const argv[])
{
    std::string path = std::strchr(argv[0], '/') != nullptr ? argv[0] : FindInPath(argv[0]);
    if (path.empty())
        return StartFailed(ENOENT);
    int error = 0;
    int status = UserConsole::Run(path.c_str(), argv, &error);
    if (status < 0)
        return StartFailed(error);
    KeSetError(0);
    return status;
}

// Runs the program on the terminal as it is.
int RunOnTerminal(const char* const argv[])
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : kChildDefaultSignals)
        sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    InterruptShield shield;
    pid_t pid = 0;
    int error = posix_spawnp(
        &pid, argv[0], nullptr, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return StartFailed(error);
    int status = WaitFor(pid);
    KeSetErrno(status < 0 ? errno : 0);
    return status < 0 ? -1 : ChildExitStatus(status);
}

} // namespace

int KeRun(const char* const argv[])
{
    if (argv == nullptr || argv[0] == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    return UserConsole::Captures() ? RunCaptured(argv) : RunOnTerminal(argv);
}

bool KeHasOpener() { return !FindInPath(kOpener).empty(); }

int KeExec(const char* commandLine)
{
    std::string program;
    if (commandLine == nullptr || !SplitProgram(commandLine, &program)) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    if (IsDocument(program) && OpenDocument(program)) {
        KeSetError(0);
        return 0;
    }
    const char* argv[] = { kShell, "-c", commandLine, nullptr };
    return KeRun(argv);
}
