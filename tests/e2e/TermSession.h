// TermSession: a program in a pseudo-terminal, driven as a user would.
//
//   TermSession s({.cols = 80, .rows = 25});
//   ASSERT_TRUE(s.Start({"-q"}));                 // the real vantor
//   ASSERT_TRUE(s.WaitForText("Thank you"));      // fails with the screen
//   s.Press("F10");
//   EXPECT_EQ(s.Cell(0, 0).Attr(), 0x30);
//   ASSERT_TRUE(s.WaitForExit());
//   EXPECT_EQ(s.ExitCode(), 0);
//
// Starting. Each session has a private directory tree (SessionDirs): HOME,
// XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR point into it, TERM is
// xterm-256color and LANG C.UTF-8; of the caller's environment only PATH and
// the sanitizers' options are passed on. SetEnv/UnsetEnv/SetCwd before Start
// change that (the working directory defaults to HOME). Start runs the
// launcher of ProgramDir(), StartProgram any program. With
// {.user = User::Nobody} the program runs as uid/gid 65534 and owns its
// directories; CanRunAsNobody() tells whether this process may do that.
// Such a session's ProgramDir() is a copy of the program directory inside
// the session's tree, since the build tree may sit where that user cannot
// go; HandOver() puts any other file or tree there for the program (a
// program named by a path that user cannot run is refused with a word on
// HandOver).
// The tree is removed at the end, or kept and named on stderr when the test
// has failed.
//
// Keys. Press("F5"), Press("Ctrl+Left"), Press("Alt+x"), Press("Shift+Tab"),
// Press("RCtrl+PgDn"), Press("Ctrl") for a bare modifier: names as in
// KeyEncoder.h. Sent as xterm sends them, or, with
// {.keyboard = Keyboard::Kitty} once the program has pushed kitty keyboard
// flags, as kitty sends them: a press is then the modifiers going down, the
// key going down and up, the modifiers going up, each reported only as far as
// the flags ask. KeyDown/KeyRepeat/KeyUp send one event of a key alone.
// Type("text") types UTF-8 text key by key ("\n" is Enter); Paste("text")
// pastes it, bracketed when the program asked for bracketed paste.
//
// Terminal. The output goes through libvterm (VtScreen), whose answers to
// queries go back to the program; with Keyboard::Kitty the kitty keyboard
// queries are answered too. The session reads the program's output, and so
// answers, whenever it is called (waits keep reading): wait for the program
// instead of sleeping. Output() keeps the raw bytes, for line output.
// ScreenText(), Row(n) and Cell(row, col) read the screen, a cell's colours
// as the indexes of a text-mode attribute byte (VtScreen.h); Cursor(),
// CursorVisible(), AltScreen() and Title() the rest of the picture. Each of
// them first takes what the program wrote since: for several reads that
// must agree, take one Snapshot() and read that. The screen shows whole
// frames only (FrameGate.h), as a terminal with synchronized output does.
// TerminalRestored() checks that the program gave the terminal back (line
// input, echo, main screen, cursor, no kitty flags, no bracketed paste).
// Resize() changes the pty's size (the program gets SIGWINCH) and Signal()
// sends the program a signal.
//
// Waiting. WaitForText, WaitForRow, WaitForOutput, WaitUntil and WaitForExit
// return an AssertionResult whose failure shows the whole screen. Inside a
// wait's condition every read sees the same picture. Wait for a state that
// cannot be missed (a count, the next box's own text), never for a passing
// moment such as a box being gone, which the next one may replace before
// the screen is read. Time-outs are 20 s unless given, generous for a
// loaded two-core machine (a wait that succeeds costs only its own time),
// multiplied by VANTOR_E2E_TIMEOUT_SCALE when set (and by 4 in sanitizer
// builds). A wait fails at once when the program has ended and its output
// is read to the end, since nothing can change any more.
#pragma once

#include "FrameGate.h"
#include "PtyProcess.h"
#include "SessionDirs.h"
#include "TermModes.h"
#include "VtScreen.h"
#include "kit/Paths.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

enum class User { Current, Nobody };
enum class Keyboard { Xterm, Kitty };

struct TermOptions {
    int cols = 80;
    int rows = 25;
    User user = User::Current;
    Keyboard keyboard = Keyboard::Xterm;
};

// What the program left the terminal like.
struct TerminalState {
    bool canonical = false; // line input (ICANON)
    bool echo = false;
    bool mainScreen = false;
    bool cursorVisible = false;
    unsigned kittyFlags = 0; // kitty keyboard flags still pushed
    bool bracketedPaste = false;
};

using Millis = std::chrono::milliseconds;
inline constexpr Millis kDefaultWait { 20000 };

class TermSession {
public:
    explicit TermSession(TermOptions options = {});
    ~TermSession();
    TermSession(const TermSession&) = delete;
    TermSession& operator=(const TermSession&) = delete;

    static bool CanRunAsNobody();
    // The launcher of the build tree.
    static std::string VantorPath();
    // The program directory Start runs from: the build tree's, or, for
    // another user, a copy made on first use; empty when the copy failed.
    std::string ProgramDir();
    // A copy of a file or tree, readable by everyone, in the session's tree
    // under `name` (the original's own name by default); its path, or empty
    // when the copy failed.
    std::string HandOver(const std::string& path, std::string name = "");

    // The session's own directories, there from construction.
    std::string Path(std::string_view name) const { return m_dirs.Path(name); }
    std::string HomeDir() const { return m_dirs.Home(); }
    std::string ConfigDir() const { return m_dirs.Config(); }
    std::string RuntimeDir() const { return m_dirs.Runtime(); }
    std::string TempDir() const { return m_dirs.Temp(); }

    void SetEnv(const std::string& name, std::string value) { m_env[name] = std::move(value); }
    void UnsetEnv(const std::string& name) { m_env[name] = std::nullopt; }
    void SetCwd(std::string dir) { m_cwd = std::move(dir); }

    ::testing::AssertionResult Start(std::vector<std::string> args = {});
    ::testing::AssertionResult StartProgram(
        std::string program, std::vector<std::string> args = {});

    void Press(std::string_view key);
    void KeyDown(std::string_view key);
    void KeyRepeat(std::string_view key);
    void KeyUp(std::string_view key);
    void Type(std::string_view text);
    void Paste(std::string_view text);
    void SendBytes(std::string_view bytes);

    // The whole screen at one moment, for several reads that must agree.
    ScreenPicture Snapshot();
    std::string ScreenText();
    std::string Row(int row); // a negative row counts from the bottom
    ScreenCell Cell(int row, int col);
    CursorPos Cursor();
    bool CursorVisible();
    bool AltScreen();
    std::string Title();
    int Cols() const { return m_screen.Cols(); }
    int Rows() const { return m_screen.Rows(); }
    // Everything the program wrote, as written ("\n" arrives as "\r\n").
    const std::string& Output();
    // The same as lines: "\r\n" made "\n", escape sequences left out.
    std::string OutputText();
    // The kitty keyboard flags in force; 0 when the program pushed none.
    unsigned KittyFlags();

    ::testing::AssertionResult WaitForText(std::string_view text, Millis timeout = kDefaultWait);
    // Row `row`, trailing blanks left out, equals `text`.
    ::testing::AssertionResult WaitForRow(
        int row, std::string_view text, Millis timeout = kDefaultWait);
    ::testing::AssertionResult WaitForOutput(std::string_view text, Millis timeout = kDefaultWait);
    ::testing::AssertionResult WaitUntil(const std::function<bool()>& done,
        std::string_view what = "the condition", Millis timeout = kDefaultWait);
    ::testing::AssertionResult WaitForExit(Millis timeout = kDefaultWait);
    bool Running();
    // The program's process, for a look at it in /proc.
    pid_t Pid() const { return m_process.Pid(); }
    // Once ended: the exit code (-1 after a signal), the signal (0 after an exit).
    int ExitCode() const { return m_process.ExitCode(); }
    int ExitSignal() const { return m_process.ExitSignal(); }

    void Resize(int cols, int rows);
    void Signal(int sig);
    TerminalState Terminal();
    // Line input and echo on, main screen, cursor visible, no kitty flags and
    // no bracketed paste left on; else says what is not.
    ::testing::AssertionResult TerminalRestored();

    // The screen and the program's state, as failures print them.
    std::string Describe();

private:
    // How long one pass of a wait sleeps at most before it looks again.
    static constexpr Millis kWaitSlice { 50 };
    static constexpr Millis kDrainPatience { 2000 };
    // `timeout` stretched for slow builds and machines.
    static Millis Scaled(Millis timeout);

    std::vector<std::string> Environment() const;
    // Why the session's user cannot run `program` in `cwd`; empty when it can.
    std::string Unreachable(const std::string& program, const std::string& cwd) const;
    void Pump(Millis wait);
    void ReadOutput();
    // Output as it arrives, and as the frame gate lets it through.
    void Consume(std::string_view bytes);
    void Show(std::string_view bytes);
    // Evaluates a wait's condition on one unchanging picture.
    bool Holds(const std::function<bool()>& done);
    // Writes the queued input, waiting up to `timeout` for the terminal to
    // take it; true when all is written.
    bool FlushInput(Millis timeout);
    // Nothing on the screen can change any more.
    bool Finished() const { return !m_started || (m_outputEnded && m_process.Exited()); }
    std::string ProgramState() const;
    void SendKey(std::string_view name, std::optional<KeyAction> action);
    void SendStroke(const TermKey& key);
    bool KittyActive() const;

    TermOptions m_options;
    SessionDirs m_dirs;
    std::map<std::string, std::optional<std::string>> m_env;
    std::string m_cwd;
    std::string m_programDir;
    PtyProcess m_process;
    VtScreen m_screen;
    FrameGate m_gate;
    TermModes m_modes;
    bool m_frozen = false; // reads do not take new output
    bool m_started = false;
    std::string m_output;
    bool m_outputEnded = false;
    std::string m_toProgram; // input and query replies not yet written
};

} // namespace e2e
