// The session: start-up, the pump between the pty and the screen, reading and waiting.
#include "TermSession.h"

#include "kit/OtherUser.h"
#include "kit/Paths.h"
#include "kit/ProgramCopy.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <thread>

namespace e2e {
namespace {

using testkit::kNobody;

// Taken from the caller's environment; everything else is the session's own.
constexpr std::array kPassedOn = {
    "PATH",
    "ASAN_OPTIONS",
    "UBSAN_OPTIONS",
    "LSAN_OPTIONS",
    "MSAN_OPTIONS",
    "TSAN_OPTIONS",
};

// Reports only whether AddressSanitizer is compiled in: GCC defines __SANITIZE_ADDRESS__, while
// Clang answers through __has_feature(address_sanitizer).
bool SanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

// Sanitizers slow the program several times; so does a loaded CI machine.
Millis TermSession::Scaled(Millis timeout)
{
    // Computed once, on the first call, and kept for the process. A positive
    // VANTOR_E2E_TIMEOUT_SCALE wins. An unset variable gives 0, and so does text atof cannot read,
    // so either falls back to 4 on an address-sanitized build and 1 otherwise.
    static const double scale = [] {
        const char* text = std::getenv("VANTOR_E2E_TIMEOUT_SCALE");
        double value = text != nullptr ? std::atof(text) : 0.0;
        if (value > 0)
            return value;
        return SanitizedBuild() ? 4.0 : 1.0;
    }();
    // The product is truncated toward zero, so with a scale of 1.5 a 250 ms timeout becomes 375
    // ms, and with 4.0 a 500 ms timeout becomes 2000 ms.
    return Millis(static_cast<long long>(static_cast<double>(timeout.count()) * scale));
}

// The kitty keyboard protocol is emulated only when the options ask for the Kitty keyboard. The
// screen takes rows before columns.
TermSession::TermSession(TermOptions options)
    : m_options(options)
    , m_screen(options.rows, options.cols)
    , m_modes(
          options.keyboard == Keyboard::Kitty ? TermModes::Kitty::Emulated : TermModes::Kitty::Off)
{ }

// Files are kept only when the running test has already failed and the directories were made; the
// path goes to stderr so they can be inspected.
TermSession::~TermSession()
{
    if (::testing::Test::HasFailure() && !m_dirs.Root().empty()) {
        m_dirs.Keep();
        std::cerr << "The session's files are kept in " << m_dirs.Root() << "\n";
    }
}

bool TermSession::CanRunAsNobody() { return testkit::CanSwitchUser(); }

std::string TermSession::VantorPath() { return testkit::BuildDir() + "/vantor"; }

// The current user runs the program straight from the build directory. Any other user gets a copy
// under the session, made on the first call and cached. An empty result means the copy failed,
// which Start reports, and the next call tries the copy again.
std::string TermSession::ProgramDir()
{
    if (m_options.user == User::Current)
        return testkit::BuildDir();
    if (m_programDir.empty())
        m_programDir = testkit::CopyProgram(Path("program"));
    return m_programDir;
}

// The name defaults to the last component of `path`. The result is empty when the copy cannot be
// made.
std::string TermSession::HandOver(const std::string& path, std::string name)
{
    if (name.empty())
        name = std::filesystem::path(path).filename();
    std::string copy = Path("handed/" + name);
    std::filesystem::create_directories(Path("handed"));
    return testkit::CopyOpenUp(path, copy) ? copy : "";
}

::testing::AssertionResult TermSession::Start(std::vector<std::string> args)
{
    std::string dir = ProgramDir();
    if (dir.empty())
        return ::testing::AssertionFailure()
            << "cannot copy the program directory to " << Path("program");
    return StartProgram(dir + "/vantor", std::move(args));
}

// Returns why the other user cannot run the program, or an empty string when nothing is found. A
// program given without a slash is not checked, and neither is an empty cwd.
std::string TermSession::Unreachable(const std::string& program, const std::string& cwd) const
{
    if (m_options.user == User::Current)
        return "";
    if (!cwd.empty() && !testkit::UserCan(kNobody, cwd, X_OK))
        return "user " + std::to_string(kNobody) + " cannot enter " + cwd;
    if (program.find('/') != std::string::npos && !testkit::UserCan(kNobody, program, X_OK))
        return "user " + std::to_string(kNobody) + " cannot run " + program
            + " (HandOver() puts a copy where it can)";
    return "";
}

::testing::AssertionResult TermSession::StartProgram(
    std::string program, std::vector<std::string> args)
{
    // A session runs at most one program, since the screen, output and process state all belong to
    // that one run.
    if (m_started)
        return ::testing::AssertionFailure() << "this session has already started a program";
    if (m_dirs.Root().empty())
        return ::testing::AssertionFailure() << "cannot make the session's directories in /tmp";
    // The working directory defaults to the session's home. The user stays unset, meaning the
    // current user, unless the branch below sets it.
    SpawnRequest request { std::move(program), std::move(args), Environment(),
        m_cwd.empty() ? HomeDir() : m_cwd, m_options.cols, m_options.rows, std::nullopt };
    if (m_options.user == User::Nobody) {
        // The directories are handed over before the reachability check, because that check asks
        // whether the other user can enter the working directory inside them.
        if (!m_dirs.GiveTo(kNobody, kNobody))
            return ::testing::AssertionFailure()
                << "cannot give the session's directories to user " << kNobody;
        if (std::string why = Unreachable(request.program, request.cwd); !why.empty())
            return ::testing::AssertionFailure() << why;
        request.user = kNobody;
    }
    std::string error = m_process.Spawn(request);
    if (!error.empty())
        return ::testing::AssertionFailure() << error;
    m_started = true;
    return ::testing::AssertionSuccess();
}

// A std::map gives each name once and yields the result sorted by name. The layers are applied in
// order: the caller's passed-on variables, a fallback PATH only if the caller had none, the fixed
// session values, and last the test's own entries, where an empty optional removes a name.
std::vector<std::string> TermSession::Environment() const
{
    std::map<std::string, std::string> env;
    for (const char* name : kPassedOn) {
        if (const char* value = std::getenv(name))
            env[name] = value;
    }
    env.try_emplace("PATH", "/usr/local/bin:/usr/bin:/bin");
    env["HOME"] = HomeDir();
    env["XDG_CONFIG_HOME"] = ConfigDir();
    env["XDG_RUNTIME_DIR"] = RuntimeDir();
    env["TMPDIR"] = TempDir();
    env["TERM"] = "xterm-256color";
    env["LANG"] = "C.UTF-8";
    for (const auto& [name, value] : m_env) {
        if (value)
            env[name] = *value;
        else
            env.erase(name);
    }
    std::vector<std::string> result;
    result.reserve(env.size());
    for (const auto& [name, value] : env)
        result.emplace_back(name + '=').append(value);
    return result;
}

// Does nothing while a condition is being evaluated, so every read in it sees one picture.
// Otherwise it sends pending input, waits up to `wait` for the pty, and lets the gate release
// bytes it held too long. Without a pty it sleeps at most kWaitSlice, and each round reaps the
// child.
void TermSession::Pump(Millis wait)
{
    if (m_frozen)
        return;
    FlushInput(Millis(0));
    if (m_started && !m_outputEnded) {
        pollfd pty { m_process.Fd(), POLLIN, 0 };
        if (poll(&pty, 1, static_cast<int>(wait.count())) > 0)
            ReadOutput();
        Show(m_gate.Expire());
    } else if (wait.count() > 0) {
        std::this_thread::sleep_for(std::min(wait, kWaitSlice));
    }
    m_process.Reap();
}

void TermSession::ReadOutput()
{
    std::string chunk;
    // A false return marks the end of output, but whatever was read in this call is still
    // consumed.
    m_outputEnded = !m_process.ReadAvailable(chunk);
    Consume(chunk);
}

void TermSession::Consume(std::string_view bytes)
{
    // m_output keeps every raw byte for Output() and WaitForOutput, while the gate decides what
    // reaches the emulated screen and when.
    m_output.append(bytes);
    Show(m_gate.Feed(bytes));
    if (m_outputEnded)
        Show(m_gate.Release()); // nothing can finish an open frame now
}

void TermSession::Show(std::string_view bytes)
{
    // Replies go back in the order of the queries, libvterm's and ours mixed.
    size_t start = 0;
    // The screen is fed only up to and including the byte that completed one of our queries before
    // our reply is appended. For bytes "AB" where B completes a query answered with R, the screen
    // gets "AB" first, so its replies to earlier queries go ahead of R.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string reply = m_modes.Feed(bytes[i]);
        if (reply.empty())
            continue;
        m_screen.Feed(bytes.substr(start, i + 1 - start));
        start = i + 1;
        m_toProgram += m_screen.TakeReplies() + reply;
    }
    m_screen.Feed(bytes.substr(start));
    m_toProgram += m_screen.TakeReplies();
}

// Each accessor pumps with zero wait first; inside a condition the pump returns at once, so the
// value comes from the same frozen picture.
std::string TermSession::ScreenText()
{
    Pump(Millis(0));
    return m_screen.Text();
}

std::string TermSession::Row(int row)
{
    Pump(Millis(0));
    return m_screen.Row(row);
}

ScreenPicture TermSession::Snapshot()
{
    Pump(Millis(0));
    return m_screen.Picture();
}

ScreenCell TermSession::Cell(int row, int col)
{
    Pump(Millis(0));
    return m_screen.Cell(row, col);
}

CursorPos TermSession::Cursor()
{
    Pump(Millis(0));
    return m_screen.Cursor();
}

bool TermSession::CursorVisible()
{
    Pump(Millis(0));
    return m_screen.CursorVisible();
}

bool TermSession::AltScreen()
{
    Pump(Millis(0));
    return m_screen.AltScreen();
}

std::string TermSession::Title()
{
    Pump(Millis(0));
    return m_screen.Title();
}

const std::string& TermSession::Output()
{
    Pump(Millis(0));
    return m_output;
}

namespace {

// Where the escape sequence starting at `at` (an ESC) ends: CSI up to its
// final byte, OSC/DCS/APC up to BEL or ST, anything else after one byte.
size_t SequenceEnd(const std::string& text, size_t at)
{
    // Returns the index just past the sequence. For "\x1b[31m" the digits are below 0x40, 'm' is
    // the final byte at index 4, and the result is 5. An unterminated CSI returns one past the
    // end, which the caller's loop bound tolerates.
    size_t i = at + 1;
    if (i >= text.size())
        return i;
    char kind = text[i++];
    if (kind == '[') {
        while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E))
            ++i;
        return i + 1;
    }
    // OSC, DCS and APC end at BEL or at ESC followed by a backslash. Without either they swallow
    // the rest of the text.
    if (kind == ']' || kind == 'P' || kind == '_') {
        for (; i < text.size(); ++i) {
            if (text[i] == '\a')
                return i + 1;
            if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '\\')
                return i + 2;
        }
        return i;
    }
    // A character-set designation carries one more byte, the set, which belongs to the sequence.
    if ((kind == '(' || kind == ')') && i < text.size())
        return i + 1;
    return i;
}

} // namespace

// Escape sequences are stripped and CR is dropped only before LF, so "a\r\nb" becomes "a\nb" while
// a lone CR stays.
std::string TermSession::OutputText()
{
    const std::string& raw = Output();
    std::string text;
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] == '\x1b') {
            i = SequenceEnd(raw, i);
            continue;
        }
        if (raw[i] != '\r' || i + 1 >= raw.size() || raw[i + 1] != '\n')
            text += raw[i];
        ++i;
    }
    return text;
}

unsigned TermSession::KittyFlags()
{
    Pump(Millis(0));
    return m_modes.KittyFlags();
}

::testing::AssertionResult TermSession::WaitUntil(
    const std::function<bool()>& done, std::string_view what, Millis timeout)
{
    // The reported timeout is the scaled one. Each round checks the condition under freeze, fails
    // at once once the program has finished, and otherwise sleeps no longer than the time left
    // before the deadline.
    Millis limit = Scaled(timeout);
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Pump(Millis(0));
        if (Holds(done))
            return ::testing::AssertionSuccess();
        if (Finished())
            return ::testing::AssertionFailure() << "The program has ended without " << what << "\n"
                                                 << Describe();
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        Pump(std::min(kWaitSlice, std::chrono::duration_cast<Millis>(deadline - now)));
    }
    return ::testing::AssertionFailure()
        << "Timed out after " << limit.count() << " ms waiting for " << what << "\n"
        << Describe();
}

bool TermSession::Holds(const std::function<bool()>& done)
{
    // Every read inside the condition sees the same picture.
    m_frozen = true;
    bool result = done();
    m_frozen = false;
    return result;
}

::testing::AssertionResult TermSession::WaitForText(std::string_view text, Millis timeout)
{
    // Reads m_screen directly: WaitUntil has already pumped, and the read happens inside Holds.
    return WaitUntil([&] { return m_screen.Text().find(text) != std::string::npos; },
        "text " + ::testing::PrintToString(std::string(text)) + " on the screen", timeout);
}

::testing::AssertionResult TermSession::WaitForRow(int row, std::string_view text, Millis timeout)
{
    return WaitUntil([&] { return m_screen.Row(row) == text; },
        "row " + std::to_string(row) + " to read " + ::testing::PrintToString(std::string(text)),
        timeout);
}

::testing::AssertionResult TermSession::WaitForOutput(std::string_view text, Millis timeout)
{
    return WaitUntil([&] { return m_output.find(text) != std::string::npos; },
        "output " + ::testing::PrintToString(std::string(text)), timeout);
}

::testing::AssertionResult TermSession::WaitForExit(Millis timeout)
{
    ::testing::AssertionResult ended
        = WaitUntil([&] { return m_process.Exited(); }, "the program's end", timeout);
    // The program's last bytes may still be on their way through the
    // terminal when its end is seen: read until the terminal says its other
    // side is closed, or a while has passed (something the program started
    // may still hold it open).
    auto deadline = std::chrono::steady_clock::now() + kDrainPatience;
    // Draining is attempted only when the end was seen; a timed-out wait is returned as it is.
    while (ended && !m_outputEnded && std::chrono::steady_clock::now() < deadline)
        Pump(kWaitSlice);
    return ended;
}

bool TermSession::Running()
{
    Pump(Millis(0));
    // False before any start as well as after the program's exit.
    return m_started && !m_process.Exited();
}

void TermSession::Resize(int cols, int rows)
{
    Pump(Millis(0)); // what was written before belongs to the old size
    // The screen takes rows, cols while the process takes cols, rows.
    m_screen.Resize(rows, cols);
    m_process.Resize(cols, rows);
}

void TermSession::Signal(int sig) { m_process.Signal(sig); }

TerminalState TermSession::Terminal()
{
    Pump(Millis(0));
    TerminalState state;
    // When the pty modes cannot be read, canonical and echo keep TerminalState's defaults.
    if (std::optional<termios> modes = m_process.Modes()) {
        state.canonical = modes->c_lflag & ICANON;
        state.echo = modes->c_lflag & ECHO;
    }
    state.mainScreen = !m_screen.AltScreen();
    state.cursorVisible = m_screen.CursorVisible();
    state.kittyFlags = m_modes.KittyFlags();
    state.bracketedPaste = m_modes.BracketedPaste();
    return state;
}

::testing::AssertionResult TermSession::TerminalRestored()
{
    // All faults are gathered rather than stopping at the first, so one failure message lists
    // everything left unrestored.
    TerminalState state = Terminal();
    std::vector<std::string> faults;
    if (!state.canonical)
        faults.push_back("line input (ICANON) is off");
    if (!state.echo)
        faults.push_back("echo is off");
    if (!state.mainScreen)
        faults.push_back("the alternate screen is still shown");
    if (!state.cursorVisible)
        faults.push_back("the cursor is hidden");
    if (state.kittyFlags != 0)
        faults.push_back(
            "kitty keyboard flags " + std::to_string(state.kittyFlags) + " are still pushed");
    if (state.bracketedPaste)
        faults.push_back("bracketed paste is still on");
    if (faults.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure()
        << "The terminal was not given back:";
    for (const std::string& fault : faults)
        result << "\n  - " << fault;
    return result << "\n" << Describe();
}

std::string TermSession::ProgramState() const
{
    // A signal, when present, is reported ahead of the exit code, with its abbreviation from
    // glibc's sigabbrev_np.
    if (!m_started)
        return "no program started";
    if (!m_process.Exited())
        return "program running";
    if (m_process.ExitSignal() != 0)
        return "program killed by signal " + std::to_string(m_process.ExitSignal()) + " ("
            + sigabbrev_np(m_process.ExitSignal()) + ")";
    return "program exited with code " + std::to_string(m_process.ExitCode());
}

std::string TermSession::Describe()
{
    std::string state = ProgramState();
    // Kitty flags are reported only for sessions using the Kitty keyboard, prefixed to the
    // program's state in the screen dump.
    if (m_options.keyboard == Keyboard::Kitty)
        state = "kitty flags " + std::to_string(m_modes.KittyFlags()) + ", " + state;
    return m_screen.Dump(state);
}

} // namespace e2e
