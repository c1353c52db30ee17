// The crash report: when a fatal signal arrives, the crash hooks give the
// terminal back, a report of the fault with the registers of the faulting
// thread goes to standard output, and the process then dies of the same
// signal, so whoever started it sees how it ended.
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
    // A row of registers: "name  value" for the first and "    name   value"
    // for the others, each value in `digits` hex digits, then a line break.
    void AddRow(const char* const names[], const uint64_t values[], int count, int digits);
    void WriteTo(int fd) const;

private:
    void AddPadded(const char* text, size_t width);

    char m_text[4096];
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
