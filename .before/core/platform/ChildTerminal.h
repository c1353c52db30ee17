// ChildTerminal: runs a program in a pseudo-terminal of its own and stands
// between it and the real terminal on standard input and output, so that
// what the program prints can be kept as well as shown.
//
// The real terminal is put in raw mode: every key, Ctrl+C and Ctrl+Z
// included, goes to the pseudo-terminal, whose own line discipline (a copy
// of the real terminal's modes, without the stop key) makes the signals for
// the program. What the
// program writes goes to the real terminal and to an observer. A resize of
// the real terminal is passed on. The run ends when the program has ended
// and its output is read.
//
// A small keeper process leads the pseudo-terminal's session and waits for
// the program, which runs as the foreground process group. So the program's
// background jobs (`viewer file &`) outlive it as they would in a shell
// window, a program stopped with Ctrl+Z is continued at once (nothing else
// could continue it), and the terminal's hang-up reaches everything when the
// file manager itself goes.
#pragma once

#include "platform/FsFd.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

class ChildTerminal {
public:
    // Told about what happens while the program runs.
    class Observer {
    public:
        virtual ~Observer() = default;
        // Bytes the program wrote, after the real terminal got them.
        virtual void Output(std::string_view bytes) = 0;
        // The real terminal, and with it the program's, has a new size.
        virtual void Resized(int width, int height) = 0;
    };

    explicit ChildTerminal(Observer& observer);

    // Runs the program at `path` with the argument vector `argv` (ending
    // with null); once per object. The exit status (128 + the signal number
    // when a signal ended it), or -1 with `*error` the errno value when the
    // program could not be started (a missing or unreadable file, no
    // program, no pseudo-terminal). Standard input and output must be a
    // terminal that nobody else has taken.
    int Run(const char* path, const char* const argv[], int* error);

private:
    enum class Got { Data, Nothing, Closed };

    bool Open(int* error);
    bool Start(const char* path, const char* const argv[], int* error);
    void Relay();
    bool Reap();
    void ReadInput();
    void WriteInput();
    Got ReadOutput();
    void PassResize();
    void Drain();
    void TakeReport();

    Observer& m_observer;
    FsFd m_master;
    FsFd m_slave;
    FsFd m_report;
    pid_t m_keeper = -1;
    int m_status = 0;
    int m_waitError = 0;
    int m_startError = 0;
    bool m_started = false; // the program runs in the foreground
    bool m_inputOpen = true;
    bool m_outputOpen = true;
    std::string m_input; // typed, not yet taken by the program
    std::vector<char> m_buffer;
};

// The exit status of a wait status as the kernel functions report it.
inline int ChildExitStatus(int waitStatus)
{
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}
