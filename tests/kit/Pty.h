// A new pseudo-terminal pair, and a child process that takes its slave.
//
//   testkit::Pty pty(80, 25);
//   pid_t pid = fork();
//   if (pid == 0) { pty.AttachChild(); _exit(RunTheProgram()); }
//   pty.CloseSlave();                 // this side keeps the master
//
// Both ends are closed with the object; ReleaseMaster hands the master over.
#pragma once

#include <termios.h>

namespace testkit {

// Which of the child's standard streams go to the terminal.
enum class PtyStreams {
    All, // input, output and error
    InputOutput, // error stays where the test's goes
};

class Pty {
public:
    // A terminal of that size, with the given modes (else the system's).
    Pty(int cols, int rows, const termios* modes = nullptr);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return m_master >= 0; }
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }
    // The master is the caller's from now on.
    int ReleaseMaster();
    void CloseSlave();

    // In a child just forked: a session of its own with the slave as its
    // controlling terminal and as its standard streams; the master closed.
    // Only calls that are safe after fork.
    void AttachChild(PtyStreams streams = PtyStreams::All) const;

private:
    int m_master = -1;
    int m_slave = -1;
};

} // namespace testkit
