#include "platform/CrashReport.h"

#include "platform/KernelCore.h"
#include "vantor/Kernel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT };
constexpr int kMaxHooks = 4;
constexpr int kAddressDigits = sizeof(void*) * 2;
constexpr size_t kAltStackSize = size_t { 64 } * 1024;
// A fault this close to the stack pointer is the stack running into its
// guard page.
constexpr uintptr_t kStackReach = uintptr_t { 64 } * 1024;

std::atomic<void (*)()> g_hooks[kMaxHooks];
std::atomic<bool> g_installed { false };
std::atomic<bool> g_reporting { false };

struct CodeName {
    int code;
    const char* name;
};

// The exception names by signal and si_code; `otherwise` for the other codes.
struct SignalNames {
    int signal;
    const char* otherwise;
    const CodeName* codes;
    size_t count;
};

constexpr CodeName kFpeNames[] = {
    { FPE_INTDIV, "EXCEPTION_INT_DIVIDE_BY_ZERO" },
    { FPE_INTOVF, "EXCEPTION_INT_OVERFLOW" },
    { FPE_FLTDIV, "EXCEPTION_FLT_DIVIDE_BY_ZERO" },
    { FPE_FLTOVF, "EXCEPTION_FLT_OVERFLOW" },
    { FPE_FLTUND, "EXCEPTION_FLT_UNDERFLOW" },
    { FPE_FLTRES, "EXCEPTION_FLT_INEXACT_RESULT" },
    { FPE_FLTINV, "EXCEPTION_FLT_INVALID_OPERATION" },
    { FPE_FLTSUB, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED" },
};
constexpr CodeName kIllNames[] = {
    { ILL_PRVOPC, "EXCEPTION_PRIV_INSTRUCTION" },
    { ILL_PRVREG, "EXCEPTION_PRIV_INSTRUCTION" },
};
constexpr CodeName kTrapNames[] = { { TRAP_TRACE, "EXCEPTION_SINGLE_STEP" } };
constexpr CodeName kBusNames[] = { { BUS_ADRALN, "EXCEPTION_DATATYPE_MISALIGNMENT" } };

// x86 reports int3 with SI_KERNEL rather than TRAP_BRKPT, so every trap but a
// single step is a breakpoint. An abort (a failed check, an uncaught C++
// exception) has no name of its own.
constexpr SignalNames kSignalNames[] = {
    { SIGFPE, "EXCEPTION_UNKNOWN", kFpeNames, std::size(kFpeNames) },
    { SIGILL, "EXCEPTION_ILLEGAL_INSTRUCTION", kIllNames, std::size(kIllNames) },
    { SIGTRAP, "EXCEPTION_BREAKPOINT", kTrapNames, std::size(kTrapNames) },
    { SIGBUS, "EXCEPTION_IN_PAGE_ERROR", kBusNames, std::size(kBusNames) },
    { SIGABRT, "EXCEPTION_UNKNOWN", nullptr, 0 },
};

// clang-format off
constexpr CodeName kSignalTitles[] = {
    { SIGSEGV, "SIGSEGV" }, { SIGBUS, "SIGBUS" }, { SIGILL, "SIGILL" },
    { SIGFPE, "SIGFPE" }, { SIGTRAP, "SIGTRAP" }, { SIGABRT, "SIGABRT" },
};
// clang-format on

struct Fault {
    const char* name;
    const char* access = nullptr; // "read" or "write" for an access violation
    uintptr_t address = 0;
    bool sent = false; // by another process, which `info` names
};

bool NearStack(uintptr_t address, uintptr_t sp)
{
    return (address >= sp ? address - sp : sp - address) <= kStackReach;
}

// kill(), sigqueue() and the like from another process; an abort or raise
// of our own is reported as the fault it stands for.
bool SentByAnother(const siginfo_t* info) { return info->si_code <= 0 && info->si_pid != getpid(); }

Fault Classify(int signal, const siginfo_t* info, const ucontext_t* context)
{
    if (SentByAnother(info))
        return { .name = "EXCEPTION_UNKNOWN", .sent = true };
    if (signal != SIGSEGV)
        return { CrashExceptionName(signal, info->si_code) };
    auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    if ((info->si_code == SEGV_MAPERR || info->si_code == SEGV_ACCERR)
        && NearStack(address, CrashStackPointer(context)))
        return { "EXCEPTION_STACK_OVERFLOW" };
    return { "EXCEPTION_ACCESS_VIOLATION", CrashIsWrite(context) ? "write" : "read", address };
}

void RunHooks()
{
    for (auto& slot : g_hooks) {
        if (void (*hook)() = slot.load())
            hook();
    }
}

// ": SIGSEGV sent by process 1234 (user 1000)".
void AddSender(ReportText& text, int signal, const siginfo_t* info)
{
    text.Add(": ");
    const char* title = "signal";
    for (const CodeName& known : kSignalTitles) {
        if (known.code == signal)
            title = known.name;
    }
    text.Add(title);
    text.Add(" sent by process ");
    text.AddDecimal(static_cast<uint64_t>(info->si_pid));
    text.Add(" (user ");
    text.AddDecimal(static_cast<uint64_t>(info->si_uid));
    text.Add(")");
}

void WriteReport(int signal, const siginfo_t* info, const ucontext_t* context)
{
    Fault fault = Classify(signal, info, context);
    ReportText text;
    text.Add(fault.name);
    text.Add(" at 0x");
    text.AddHex(CrashProgramCounter(context), kAddressDigits);
    text.Add(" in thread ");
    text.AddHex(static_cast<uint64_t>(gettid()), 8);
    if (fault.access != nullptr) {
        text.Add(": ");
        text.Add(fault.access);
        text.Add(" memory at 0x");
        text.AddHex(fault.address, kAddressDigits);
    }
    if (fault.sent)
        AddSender(text, signal, info);
    text.Add("\n\n");
    CrashAddRegisters(text, context);
    text.WriteTo(STDOUT_FILENO);
    ReportText path;
    ReportText saved;
    if (CrashSaveReport(text, path)) {
        saved.Add("The report was saved to ");
        saved.Add(path.Text());
        saved.Add("\n");
    } else {
        saved.Add("The report could not be saved to a file.\n");
    }
    saved.WriteTo(STDOUT_FILENO);
}

// Ends the process by `signal` with its default action, as if nothing had
// caught it.
[[noreturn]] void DieOf(int signal)
{
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    // A second thread that crashes meanwhile waits for the first report to
    // end the process.
    if (g_reporting.exchange(true)) {
        for (;;)
            pause();
    }
    RunHooks();
    WriteReport(signal, info, static_cast<const ucontext_t*>(context));
    DieOf(signal);
}

} // namespace

const char* CrashExceptionName(int signal, int code)
{
    for (const auto& names : kSignalNames) {
        if (names.signal != signal)
            continue;
        for (size_t i = 0; i < names.count; ++i) {
            if (names.codes[i].code == code)
                return names.codes[i].name;
        }
        return names.otherwise;
    }
    return "EXCEPTION_UNKNOWN";
}

CrashAltStack::CrashAltStack()
{
    long minimum = sysconf(_SC_SIGSTKSZ);
    m_size = std::max(kAltStackSize, minimum > 0 ? static_cast<size_t>(minimum) : 0);
    void* memory
        = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = m_size;
    if (sigaltstack(&stack, &m_previous) != 0) {
        munmap(memory, m_size);
        return;
    }
    m_memory = memory;
}

CrashAltStack::~CrashAltStack()
{
    if (m_memory == nullptr)
        return;
    sigaltstack(&m_previous, nullptr);
    munmap(m_memory, m_size);
}

void ReportText::Add(const char* text)
{
    size_t length = std::min(strlen(text), sizeof m_text - 1 - m_length);
    memcpy(m_text + m_length, text, length);
    m_length += length;
    m_text[m_length] = '\0';
}

void ReportText::AddDecimal(uint64_t value)
{
    char digits[24];
    char* start = digits + sizeof digits - 1;
    *start = '\0';
    do {
        *--start = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Add(start);
}

void ReportText::AddHex(uint64_t value, int digits)
{
    char hex[17];
    digits = std::min(digits, 16);
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        hex[i] = "0123456789abcdef"[value & 0xF];
    hex[digits] = '\0';
    Add(hex);
}

void ReportText::AddPadded(const char* text, size_t width)
{
    Add(text);
    for (size_t i = strlen(text); i < width; ++i)
        Add(" ");
}

void ReportText::AddRow(const char* const names[], const uint64_t values[], int count, int digits)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            Add("    ");
        // Names stand in a column five wide, six after the first, and are
        // always followed by at least one blank.
        AddPadded(names[i], std::max<size_t>(i == 0 ? 5 : 6, strlen(names[i]) + 1));
        AddHex(values[i], digits);
    }
    Add("\n");
}

bool ReportText::WriteTo(int fd) const
{
    for (size_t done = 0; done < m_length;) {
        ssize_t written = write(fd, m_text + done, m_length - done);
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

void KeSetCrashHook(void (*hook)())
{
    for (auto& slot : g_hooks) {
        if (slot.load() == hook)
            return;
    }
    for (auto& slot : g_hooks) {
        void (*expected)() = nullptr;
        if (slot.compare_exchange_strong(expected, hook))
            return;
    }
}

int KeSetExceptionFilter()
{
    if (g_installed.exchange(true))
        return 0;
    // The thread that installs the report is the user-interface thread; the
    // threads from KeThread get their own alternate stacks.
    static CrashAltStack mainThreadStack;
    CrashPrepareReportFile();
    struct sigaction action { };
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    return 0;
}
