// The crash report: when a fatal signal arrives, the crash hooks give the
// terminal back, a report of the fault with the registers of the faulting
// thread goes to standard output and to a file whose path is printed after
// it, and the process then dies of the same signal, so whoever started it
// sees how it ended. A signal that another process sent is reported as
// such: there is no fault, and so no faulting address, to tell of.
//
// Everything here runs inside a signal handler: no allocation, no stdio,
// only async-signal-safe calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <signal.h>
#include <ucontext.h>

// An alternate signal stack for the calling thread while the object lives, so
// that a thread whose own stack overflowed can still report it.
class CrashAltStack {
public:
    CrashAltStack();
    ~CrashAltStack();
    CrashAltStack(const CrashAltStack&) = delete;
    CrashAltStack& operator=(const CrashAltStack&) = delete;

private:
    void* m_memory = nullptr;
    size_t m_size = 0;
    stack_t m_previous {};
};

// The report's text, collected for one write(2); what does not fit is cut.
class ReportText {
public:
    void Add(const char* text);
    // Exactly `digits` hex digits, lower case.
    void AddHex(uint64_t value, int digits);
    void AddDecimal(uint64_t value);
    // A row of registers: "name  value" for the first and "    name   value"
    // for the others, each value in `digits` hex digits, then a line break.
    void AddRow(const char* const names[], const uint64_t values[], int count, int digits);
    // False when not all of it could be written.
    bool WriteTo(int fd) const;
    const char* Text() const { return m_text; }

private:
    void AddPadded(const char* text, size_t width);

    char m_text[4096] = ""; // always ends in a NUL
    size_t m_length = 0;
};

// The report's name of a fault other than SIGSEGV, by signal and si_code.
const char* CrashExceptionName(int signal, int code);

// What the processor in use tells about a fault, from the signal's context.
uintptr_t CrashProgramCounter(const ucontext_t* context);
uintptr_t CrashStackPointer(const ucontext_t* context);
bool CrashIsWrite(const ucontext_t* context);
// Adds the register block of the report.
void CrashAddRegisters(ReportText& text, const ucontext_t* context);

// Works out the directory that keeps crash reports: vantor in
// $XDG_STATE_HOME, by default ~/.local/state. Called when the report is
// installed, since the environment is not safe to read at the crash.
void CrashPrepareReportFile();
// Writes the report to a new file in that directory, made when missing;
// `path` gets the file's path. False when no file could be written.
bool CrashSaveReport(const ReportText& report, ReportText& path);
