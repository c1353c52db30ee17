// The keeper of a child terminal's session, and the program's side of its
// fork. Only async-signal-safe calls in this file.
#include "platform/ChildTerminalKeeper.h"

#include "platform/ChildTerminal.h"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The keeper ignores the keyboard's signals, which are meant for the
// program, and the terminal's job control, so that it may hand the
// terminal to the program and take it back.
constexpr int kKeeperIgnores[] = { SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU };
constexpr int kCannotRun = 127;

void SetAction(int signal, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// The handlers of the file manager must not run in the keeper: every signal
// gets its default action back and none stays blocked.
void ResetSignals()
{
    for (int signal = 1; signal < NSIG; ++signal)
        SetAction(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void Fail(int report, int error)
{
    [[maybe_unused]] ssize_t written = write(report, &error, sizeof error);
    _exit(kCannotRun);
}

[[noreturn]] void RunProgram(const KeeperPlan& plan)
{
    // Both sides set the group and hand it the terminal, whichever runs
    // first, so that the program never starts in the background.
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    for (int signal : kKeeperIgnores)
        SetAction(signal, SIG_DFL);
    execve(plan.path, const_cast<char* const*>(plan.argv), plan.environment);
    Fail(plan.report, errno);
}

// The program's wait status once it has ended. A stop (Ctrl+Z) is undone
// at once: there is no shell here to continue it later.
int WaitProgram(pid_t program)
{
    int status = 0;
    while (true) {
        if (waitpid(program, &status, WUNTRACED) < 0) {
            if (errno == EINTR)
                continue;
            return W_EXITCODE(kCannotRun, 0);
        }
        if (!WIFSTOPPED(status))
            return status;
        kill(-program, SIGCONT);
    }
}

} // namespace

void RunKeeper(const KeeperPlan& plan)
{
    ResetSignals();
    for (int signal : kKeeperIgnores)
        SetAction(signal, SIG_IGN);
    close(plan.master);
    if (setsid() < 0 || ioctl(plan.slave, TIOCSCTTY, 0) < 0)
        Fail(plan.report, errno);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        dup2(plan.slave, fd);
    if (plan.slave > STDERR_FILENO)
        close(plan.slave);
    pid_t program = fork();
    if (program < 0)
        Fail(plan.report, errno);
    if (program == 0)
        RunProgram(plan);
    setpgid(program, program);
    tcsetpgrp(STDIN_FILENO, program);
    close(plan.report);
    int status = WaitProgram(program);
    // The terminal back in the keeper's group: its end hangs up only
    // itself, and the program's background jobs live on.
    tcsetpgrp(STDIN_FILENO, getpgrp());
    _exit(ChildExitStatus(status));
}
