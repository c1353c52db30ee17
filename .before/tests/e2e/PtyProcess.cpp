// forkpty, the child's set-up before exec, and the end of the program.
#include "PtyProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Declared for RunChild, which points it at the request's environment before execvp.
extern char** environ;

namespace e2e {
namespace {

// What the child was doing when it failed; told to the parent through a pipe
// that exec closes.
enum Stage : int { kDropPrivileges, kEnterDirectory, kExecute };

// Written by the child in one write; the parent treats exactly sizeof bytes as a failure report
// and end of file as a successful exec.
struct ChildFailure {
    int stage;
    int error;
};

// The pointers point into the given strings, so the result is valid only while they live
// unchanged; the trailing nullptr ends the list as exec requires.
std::vector<char*> CStrings(const std::vector<std::string>& strings)
{
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (const std::string& text : strings)
        result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

// errno is copied before write can change it; _exit skips atexit handlers and the stdio buffers
// the child holds copies of, and 127 is the exit status it leaves.
[[noreturn]] void Fail(int pipe, Stage stage)
{
    ChildFailure failure { stage, errno };
    ssize_t ignored = write(pipe, &failure, sizeof failure);
    (void)ignored;
    _exit(127);
}

// setgroups and setresgid come before setresuid because a process that has dropped its user id can
// no longer change its groups, and fchown runs first for the same reason. After forkpty, standard
// input is the terminal's slave side.
bool DropPrivileges(uid_t user)
{
    // The terminal becomes the user's, as a login would make it.
    return fchown(STDIN_FILENO, user, user) == 0 && setgroups(0, nullptr) == 0
        && setresgid(user, user, user) == 0 && setresuid(user, user, user) == 0;
}

// Runs in the child between fork and exec: only calls safe there.
[[noreturn]] void RunChild(const SpawnRequest& request, char** argv, char** envp, int pipe)
{
    // The signal mask and ignored signals survive fork and exec, so both are reset before the
    // program starts.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_DFL);
    if (request.user && !DropPrivileges(*request.user))
        Fail(pipe, kDropPrivileges);
    if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0)
        Fail(pipe, kEnterDirectory);
    // execvp looks the name up in the PATH of the environment it runs in.
    environ = envp;
    execvp(argv[0], argv);
    // Reached only if execvp returned.
    Fail(pipe, kExecute);
}

std::string Describe(const ChildFailure& failure, const SpawnRequest& request)
{
    // request.user is dereferenced only for kDropPrivileges, which RunChild reports only when a
    // user was given.
    std::string what = failure.stage == kDropPrivileges
        ? "cannot become user " + std::to_string(*request.user)
        : failure.stage == kEnterDirectory ? "cannot enter " + request.cwd
                                           : "cannot run " + request.program;
    return what + ": " + std::strerror(failure.error);
}

} // namespace

// Gives the program two seconds to exit after its terminal closes before killing it.
PtyProcess::~PtyProcess() { HangUp(std::chrono::seconds(2)); }

std::string PtyProcess::Spawn(const SpawnRequest& request)
{
    // argv and envp are built before forkpty, so the child only hands on existing pointers.
    std::vector<std::string> argvStrings { request.program };
    argvStrings.insert(argvStrings.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv = CStrings(argvStrings);
    std::vector<char*> envp = CStrings(request.env);
    int report[2];
    // O_CLOEXEC closes the write end in the child on a successful exec, which is how the parent
    // learns the exec worked.
    if (pipe2(report, O_CLOEXEC) != 0)
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    winsize size {};
    size.ws_row = static_cast<unsigned short>(request.rows);
    size.ws_col = static_cast<unsigned short>(request.cols);
    m_pid = forkpty(&m_master, nullptr, nullptr, &size);
    if (m_pid == 0)
        RunChild(request, argv.data(), envp.data(), report[1]);
    // errno is saved before close can overwrite it.
    int forkError = errno;
    // The parent's copy of the write end must be closed, or the read below would never see end of
    // file.
    close(report[1]);
    if (m_pid < 0) {
        close(report[0]);
        return std::string("cannot open a pseudo-terminal: ") + std::strerror(forkError);
    }
    ChildFailure failure {};
    // Blocks until the child either execs (end of file, 0 bytes) or reports a failure.
    ssize_t got = read(report[0], &failure, sizeof failure);
    close(report[0]);
    if (got == sizeof failure) {
        // The child has already called _exit, so HangUp reaps it quickly.
        HangUp(std::chrono::seconds(2));
        return Describe(failure, request);
    }
    // Non-blocking from here on, so ReadAvailable can drain the master without waiting.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    return "";
}

bool PtyProcess::ReadAvailable(std::string& out)
{
    // Returns true while the terminal is open and merely empty; false when no master is open or
    // the read ended in end of file or an error other than EAGAIN.
    if (m_master < 0)
        return false;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(m_master, buffer, sizeof buffer);
        if (got > 0) {
            out.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Linux reports EIO on the master once the slave side is closed.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ssize_t PtyProcess::WriteSome(std::string_view bytes)
{
    if (m_master < 0)
        return -1;
    ssize_t written = write(m_master, bytes.data(), bytes.size());
    // Returns 0 when nothing could be written now, so the caller retries; -1 for other errors or a
    // closed terminal.
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    return written;
}

bool PtyProcess::Reap()
{
    // The status is cached once collected, so later calls, ExitCode and ExitSignal keep working
    // after the pid is gone.
    if (m_status)
        return true;
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return false;
    m_status = status;
    return true;
}

int PtyProcess::ExitCode() const
{
    // -1 while not reaped or when a signal ended the program.
    return m_status && WIFEXITED(*m_status) ? WEXITSTATUS(*m_status) : -1;
}

int PtyProcess::ExitSignal() const
{
    return m_status && WIFSIGNALED(*m_status) ? WTERMSIG(*m_status) : 0;
}

void PtyProcess::Resize(int cols, int rows)
{
    winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // The kernel sends SIGWINCH to the terminal's foreground process group.
    ioctl(m_master, TIOCSWINSZ, &size);
}

void PtyProcess::Signal(int sig)
{
    // No signal once the status is collected, since the pid may then belong to another process.
    if (m_pid > 0 && !m_status)
        kill(m_pid, sig);
}

std::optional<termios> PtyProcess::Modes() const
{
    termios modes {};
    if (m_master < 0 || tcgetattr(m_master, &modes) != 0)
        return std::nullopt;
    return modes;
}

void PtyProcess::HangUp(std::chrono::milliseconds grace)
{
    if (m_master >= 0)
        close(m_master); // the kernel sends SIGHUP to the program
    m_master = -1;
    if (m_pid <= 0)
        return;
    auto deadline = std::chrono::steady_clock::now() + grace;
    while (!Reap() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!m_status) {
        // The negative pid targets the process group the program leads after forkpty, so the
        // processes it started in that group die too.
        kill(-m_pid, SIGKILL);
        int status = 0;
        // A blocking wait after SIGKILL collects the status.
        waitpid(m_pid, &status, 0);
        m_status = status;
    }
    // With m_pid at -1, later calls, including the destructor's, return early.
    m_pid = -1;
}

} // namespace e2e
