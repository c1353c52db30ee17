/*
 * These tests run each crash in a forked child that installs the report with a hook writing
 * "restored", then check, from the parent, what the child printed and which signal ended it. Each
 * test gets its own temporary directory as XDG_STATE_HOME, so saved reports land there and are
 * removed at teardown. The cases cover the exception name chosen for each signal and si_code, the
 * x86-64 register block, the thread number and where the saved file goes, what it holds and its
 * mode.
 */
#include "platform/CrashReport.h"
#include "platform/KernelCore.h"
#include "vantor/Kernel.h"

#include <cfenv>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Crash {
    std::string output;
    int signal = 0;
};

// Uses write(2) because the hook runs inside the signal handler. Tests expect its line before the
// report, which shows that hooks run first.
void RestoreTerminal() { [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, "restored\n", 9); }

// Runs `crash` in a child with the crash report installed and returns what
// the child printed and the signal it died of (0 if it did not). `prepare`
// runs in the child first.
Crash RunCrash(void (*crash)(), const std::function<void()>& prepare)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        // Turns off core dumps so that each deliberate crash leaves no core file behind.
        rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        // Sends the child's standard output into the pipe, so the parent reads the report exactly
        // as it was printed.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        // Must run before KeSetExceptionFilter. CrashPrepareReportFile reads the environment only
        // at install, so a later setenv would not change where the report is saved.
        prepare();
        KeSetCrashHook(RestoreTerminal);
        KeSetExceptionFilter();
        KeSetExceptionFilter(); // a second call changes nothing
        crash();
        // Reached only if `crash` returned. The child then exits normally and `signal` stays 0,
        // which fails the case.
        _exit(0);
    }
    // The parent closes its write end so that read() sees end of file once the child's copies are
    // gone. Without this, the loop below would block forever.
    close(fds[1]);
    Crash result;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // DieOf re-raises the signal with its default action, so a handled crash still shows up here
    // as WIFSIGNALED with the original signal.
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

constexpr uintptr_t kBadAddress = 0x10;

void ReadBadAddress()
{
    // The volatile local hides the constant from the compiler, so the load is emitted as a read at
    // exactly kBadAddress.
    volatile uintptr_t address = kBadAddress;
    [[maybe_unused]] int value = *reinterpret_cast<volatile int*>(address);
}

void* g_readOnlyPage = nullptr;

// The page is mapped read-only, so this store faults with the page's own address. The test expects
// "write memory at" that address.
void WriteReadOnlyPage() { *static_cast<volatile char*>(g_readOnlyPage) = 1; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
// Each frame holds a 512-byte array and uses frame[0] after the call returns, so the call cannot
// become a tail call. Frames pile up until the stack hits its guard page, close to the stack
// pointer.
__attribute__((noinline)) int Recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

void OverflowStack() { Recurse(0); }

// The sanitizer would report the division itself and exit.
__attribute__((no_sanitize("undefined"))) void DivideByZero()
{
    // Both volatile: the compiler turns 1 / x into comparisons.
    volatile int dividend = 1;
    volatile int zero = 0;
    [[maybe_unused]] volatile int result = dividend / zero;
}

void DivideFloatByZero()
{
    // feenableexcept unmasks the division-by-zero exception, so 1.0 / 0.0 traps instead of
    // yielding infinity.
    feenableexcept(FE_DIVBYZERO);
    volatile double zero = 0.0;
    [[maybe_unused]] volatile double result = 1.0 / zero;
}

void IllegalInstruction() { __builtin_trap(); }

void Breakpoint()
{
#if defined(__x86_64__) || defined(__i386__)
    // Reported with SI_KERNEL rather than TRAP_BRKPT. The SIGTRAP entry's fallback name still
    // gives EXCEPTION_BREAKPOINT.
    asm volatile("int3");
#elif defined(__aarch64__)
    asm volatile("brk #0");
#else
    // raise() carries our own pid, so SentByAnother is false and the name comes from the SIGTRAP
    // table.
    raise(SIGTRAP);
#endif
}

// abort() signals our own process, so it is not reported as sent. SIGABRT has no code table and is
// named EXCEPTION_UNKNOWN.
void Abort() { std::abort(); }

// As `kill -SEGV` from a shell: nothing faulted.
void SentByAnotherProcess()
{
    pid_t self = getpid();
    // A second child sends the signal, so si_pid differs from the crashing process and si_code is
    // at most 0. The report then names the sender.
    if (fork() == 0) {
        kill(self, SIGSEGV);
        _exit(0);
    }
    // Waits here, because the handler ends the process once the signal arrives.
    for (;;)
        pause();
}

// Touching a mapping beyond the end of its file.
void ReadPastEndOfFile()
{
    char name[] = "/tmp/vantor-crash-XXXXXX";
    // mkstemp makes an empty file, so the mapped page lies wholly past its end. Reading it raises
    // SIGBUS, which the tests expect to be named EXCEPTION_IN_PAGE_ERROR. Unlinking at once leaves
    // nothing behind.
    int fd = mkstemp(name);
    unlink(name);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    [[maybe_unused]] volatile char value = *static_cast<volatile char*>(page);
}

uint32_t CrashInThread(void*)
{
    ReadBadAddress();
    return 0;
}

// Crashes on a KeThread worker rather than the thread that installed the report.
void CrashInWorker() { KeWaitThread(KeThread(CrashInThread, nullptr)); }

uint32_t OverflowInThread(void*)
{
    OverflowStack();
    return 0;
}

// The overflow can only be reported if KeThread workers get an alternate stack of their own.
void OverflowInWorker() { KeWaitThread(KeThread(OverflowInThread, nullptr)); }

std::string Hex(uintptr_t value)
{
    char text[32];
    // Sixteen zero-padded digits, matching AddHex with kAddressDigits on a 64-bit build.
    snprintf(text, sizeof text, "%016lx", static_cast<unsigned long>(value));
    return text;
}

struct CrashCase {
    const char* what;
    void (*crash)();
    int signal;
    std::string firstLine; // a regular expression
};

const std::string kAnyAddress = "0x[0-9a-f]{16}";
const std::string kThread = " in thread [0-9a-f]{8}";
const std::string kSaved = "The report was saved to ([^\n]+)\n";

// Each test keeps its reports in a state directory of its own.
class CrashReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantor-crash-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    Crash Run(void (*crash)())
    {
        // Runs in the child after fork, so the parent's environment stays untouched.
        return RunCrash(crash, [&] { setenv("XDG_STATE_HOME", m_dir.c_str(), 1); });
    }

    std::string m_dir;
};

TEST_F(CrashReport, NamesTheFaultAndDiesOfTheSignal)
{
    // Mapped before fork so the child inherits the page at the same address, which lets the
    // expected text be built in advance.
    g_readOnlyPage = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(g_readOnlyPage, MAP_FAILED);
    const CrashCase cases[] = {
        { "read", ReadBadAddress, SIGSEGV,
            "EXCEPTION_ACCESS_VIOLATION at " + kAnyAddress + kThread + ": read memory at 0x"
                + Hex(kBadAddress) },
        { "write", WriteReadOnlyPage, SIGSEGV,
            "EXCEPTION_ACCESS_VIOLATION at " + kAnyAddress + kThread + ": write memory at 0x"
                + Hex(reinterpret_cast<uintptr_t>(g_readOnlyPage)) },
        { "overflow", OverflowStack, SIGSEGV,
            "EXCEPTION_STACK_OVERFLOW at " + kAnyAddress + kThread },
        { "divide", DivideByZero, SIGFPE,
            "EXCEPTION_INT_DIVIDE_BY_ZERO at " + kAnyAddress + kThread },
        { "float", DivideFloatByZero, SIGFPE,
            "EXCEPTION_FLT_DIVIDE_BY_ZERO at " + kAnyAddress + kThread },
        { "illegal", IllegalInstruction, SIGILL,
            "EXCEPTION_ILLEGAL_INSTRUCTION at " + kAnyAddress + kThread },
        { "breakpoint", Breakpoint, SIGTRAP, "EXCEPTION_BREAKPOINT at " + kAnyAddress + kThread },
        { "abort", Abort, SIGABRT, "EXCEPTION_UNKNOWN at " + kAnyAddress + kThread },
        { "bus", ReadPastEndOfFile, SIGBUS, "EXCEPTION_IN_PAGE_ERROR at " + kAnyAddress + kThread },
        { "worker", CrashInWorker, SIGSEGV,
            "EXCEPTION_ACCESS_VIOLATION at " + kAnyAddress + kThread + ": read memory at 0x"
                + Hex(kBadAddress) },
        { "worker overflow", OverflowInWorker, SIGSEGV,
            "EXCEPTION_STACK_OVERFLOW at " + kAnyAddress + kThread },
        { "sent", SentByAnotherProcess, SIGSEGV,
            "EXCEPTION_UNKNOWN at " + kAnyAddress + kThread
                + ": SIGSEGV sent by process [0-9]+ \\(user [0-9]+\\)" },
    };
    // Each case gets a fresh child, so no crash can disturb another.
    for (const auto& c : cases) {
        Crash crash = Run(c.crash);
        EXPECT_EQ(crash.signal, c.signal) << c.what;
        // The terminal is given back before the report prints.
        EXPECT_TRUE(
            std::regex_search(crash.output, std::regex("^restored\n" + c.firstLine + "\n\n")))
            << c.what << ":\n"
            << crash.output;
    }
    munmap(g_readOnlyPage, 4096);
}

TEST_F(CrashReport, NamesBySignalAndCode)
{
    struct Case {
        int signal;
        int code;
        const char* name;
    };
    // SI_USER and SI_TKILL have no entry in any table, so they test the per-signal fallback names.
    const Case cases[] = {
        { SIGFPE, FPE_INTDIV, "EXCEPTION_INT_DIVIDE_BY_ZERO" },
        { SIGFPE, FPE_INTOVF, "EXCEPTION_INT_OVERFLOW" },
        { SIGFPE, FPE_FLTDIV, "EXCEPTION_FLT_DIVIDE_BY_ZERO" },
        { SIGFPE, FPE_FLTOVF, "EXCEPTION_FLT_OVERFLOW" },
        { SIGFPE, FPE_FLTUND, "EXCEPTION_FLT_UNDERFLOW" },
        { SIGFPE, FPE_FLTRES, "EXCEPTION_FLT_INEXACT_RESULT" },
        { SIGFPE, FPE_FLTINV, "EXCEPTION_FLT_INVALID_OPERATION" },
        { SIGFPE, FPE_FLTSUB, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED" },
        { SIGFPE, SI_USER, "EXCEPTION_UNKNOWN" },
        { SIGILL, ILL_PRVOPC, "EXCEPTION_PRIV_INSTRUCTION" },
        { SIGILL, ILL_PRVREG, "EXCEPTION_PRIV_INSTRUCTION" },
        { SIGILL, ILL_ILLOPC, "EXCEPTION_ILLEGAL_INSTRUCTION" },
        { SIGILL, ILL_ILLOPN, "EXCEPTION_ILLEGAL_INSTRUCTION" },
        { SIGTRAP, TRAP_BRKPT, "EXCEPTION_BREAKPOINT" },
        { SIGTRAP, SI_KERNEL, "EXCEPTION_BREAKPOINT" },
        { SIGTRAP, TRAP_TRACE, "EXCEPTION_SINGLE_STEP" },
        { SIGBUS, BUS_ADRALN, "EXCEPTION_DATATYPE_MISALIGNMENT" },
        { SIGBUS, BUS_ADRERR, "EXCEPTION_IN_PAGE_ERROR" },
        { SIGBUS, BUS_OBJERR, "EXCEPTION_IN_PAGE_ERROR" },
        { SIGABRT, SI_TKILL, "EXCEPTION_UNKNOWN" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CrashExceptionName(c.signal, c.code), c.name) << c.signal << "/" << c.code;
}

#if defined(__x86_64__)
TEST_F(CrashReport, RegisterBlockOfThisProcessor)
{
    Crash crash = Run(ReadBadAddress);
    const std::string v = "[0-9a-f]{16}";
    // The padding follows AddRow: the first name is five wide ("rax  "), later ones six ("rbx
    // "). The ss segment is optional, and the stack segment may print as "----". Group 1 is the
    // reported code address, 2 the thread, 3 the optional ss and 4 rip.
    std::regex layout("^restored\nEXCEPTION_ACCESS_VIOLATION at 0x(" + v
        + ") in thread ([0-9a-f]{8}).*\n\n"
          "rax  "
        + v + "    rbx   " + v + "    rcx   " + v + "    rdx   " + v
        + "\n"
          "rsi  "
        + v + "    rdi   " + v + "    rbp   " + v + "    rsp   " + v
        + "\n"
          "r8   "
        + v + "    r9    " + v + "    r10   " + v + "    r11   " + v
        + "\n"
          "r12  "
        + v + "    r13   " + v + "    r14   " + v + "    r15   " + v
        + "\n"
          "\n"
          "cs   [0-9a-f]{4}    fs    [0-9a-f]{4}    gs    [0-9a-f]{4}(    ss    [0-9a-f]{4})?\n"
          "\n"
          "cs:rip   [0-9a-f]{4}:("
        + v
        + ")\n"
          "ss:rsp   ([0-9a-f]{4}|----):"
        + v + "\n\n" + kSaved + "$");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(crash.output, match, layout)) << crash.output;
    EXPECT_EQ(match[1], match[4]); // the code address is rip
}
#endif

TEST_F(CrashReport, ThreadNumberIsTheFaultingThreads)
{
    Crash crash = Run(ReadBadAddress);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(crash.output, match, std::regex(" in thread ([0-9a-f]{8})")));
    // The child's main thread has the child's process id, which differs from
    // any thread of ours.
    EXPECT_NE(std::stoul(match[1], nullptr, 16), static_cast<unsigned long>(getpid()));
}

// The report outlives the terminal: the same text in a file of its own,
// private to the user, in the state directory, made when missing.
TEST_F(CrashReport, TheReportIsSavedToAFileWhosePathIsPrinted)
{
    struct Place {
        const char* what;
        const char* state; // XDG_STATE_HOME; null: unset
        std::string directory; // under the test's directory
    };
    // A relative XDG_STATE_HOME is ignored, so that case falls back to $HOME/.local/state, the
    // same as unset.
    const Place places[] = {
        { "state home", "/state", "/state/vantor" },
        { "default", nullptr, "/home/.local/state/vantor" },
        { "relative state home", "state", "/home/.local/state/vantor" },
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // Both trees are removed before each place, so every run checks that the missing
        // directories get made.
        std::filesystem::remove_all(m_dir + "/state");
        std::filesystem::remove_all(m_dir + "/home");
        Crash crash = RunCrash(ReadBadAddress, [&] {
            setenv("HOME", (m_dir + "/home").c_str(), 1);
            if (place.state == nullptr)
                unsetenv("XDG_STATE_HOME");
            else
                setenv("XDG_STATE_HOME",
                    (place.state[0] == '/' ? m_dir + place.state : place.state).c_str(), 1);
        });
        std::smatch match;
        ASSERT_TRUE(std::regex_search(crash.output, match, std::regex("\n" + kSaved + "$")))
            << crash.output;
        std::string path = match[1];
        EXPECT_TRUE(std::regex_match(
            path, std::regex(m_dir + place.directory + "/crash-[0-9]{8}-[0-9]{6}-[0-9]+\\.txt")))
            << path;
        std::ifstream file(path, std::ios::binary);
        std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Keeps the output up to and including the newline before the "saved to" line. The file
        // holds only the report, without the hook's "restored" line.
        std::string printed = crash.output.substr(0, match.position(0) + 1);
        EXPECT_EQ("restored\n" + saved, printed);
        struct stat info { };
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The mode 0600 comes from the open() call in CrashSaveReport.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

} // namespace
