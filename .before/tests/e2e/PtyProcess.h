// A program running in a pseudo-terminal of its own.
//
// The program is a session leader with the pty's slave as its controlling
// terminal and as its standard input, output and error; this side holds the
// master, non-blocking. Ending the object hangs the terminal up and kills
// whatever of the program's process group is left after a grace period.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace e2e {

struct SpawnRequest {
    std::string program; // a path, or a name looked up in the PATH of `env`
    std::vector<std::string> args; // after the program itself
    std::vector<std::string> env; // "NAME=value", the whole environment
    std::string cwd; // empty: this process's
    int cols = 80;
    int rows = 25;
    std::optional<uid_t> user; // run as this user and the group of the same number
};

class PtyProcess {
public:
    PtyProcess() = default;
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    // Starts the program; an empty string, or why it could not be started.
    std::string Spawn(const SpawnRequest& request);
    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    int Fd() const { return m_master; }

    // Appends what the program has written and can be read now; false once
    // the output has ended (every copy of the slave closed).
    bool ReadAvailable(std::string& out);
    // Writes what the terminal takes now: the bytes taken, or -1 when the
    // terminal is gone.
    ssize_t WriteSome(std::string_view bytes);

    // Collects the exit status once the program has ended; true then.
    bool Reap();
    bool Exited() const { return m_status.has_value(); }
    int ExitCode() const; // -1 unless it exited normally
    int ExitSignal() const; // 0 unless a signal ended it

    void Resize(int cols, int rows);
    void Signal(int sig);
    // The terminal's modes as the program left them (through the master).
    std::optional<termios> Modes() const;
    // Closes the terminal, waits up to `grace` for the program to go, then
    // kills its process group.
    void HangUp(std::chrono::milliseconds grace);

private:
    int m_master = -1;
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace e2e
