// The harness itself, driving small programs instead of vantor: keyprobe
// shows the bytes each key sends, /bin/sh draws and reports.
#include "TermSession.h"
#include "kit/Files.h"
#include "kit/OtherUser.h"
#include "kit/TempDir.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest-spi.h>
#include <sys/stat.h>

namespace e2e {
namespace {

// Writes each byte as two lowercase hex digits and a space, so "\x1b[A" gives "1b 5b 41 " and an
// empty input gives "", which is what a key that sends nothing compares against. The cast to
// unsigned char keeps bytes above 0x7f at two digits instead of sign-extending them.
std::string Hex(std::string_view bytes)
{
    std::string hex;
    for (char byte : bytes) {
        // Room for exactly two digits, the space and the terminating null.
        char text[4];
        std::snprintf(text, sizeof text, "%02x ", static_cast<unsigned char>(byte));
        hex += text;
    }
    return hex;
}

// keyprobe in a session: each Line() is what the terminal sent since the last.
class Probe {
public:
    // Holds a reference, so the session must outlive the probe.
    explicit Probe(TermSession& session)
        : m_session(session)
    { }

    // `setup` is written to the terminal first: modes, queries.
    ::testing::AssertionResult Start(const std::string& setup = "")
    {
        ::testing::AssertionResult started
            = m_session.StartProgram(testkit::BuildPath(KEYPROBE_PATH), { setup });
        // The assignment inside the condition replaces the start result with the wait's result, so
        // a failed wait returns its own message, which includes the screen.
        if (!started || !(started = m_session.WaitForOutput("ready\r\n")))
            return started;
        // Skips past "ready\r\n" (7 bytes), so the first Line sees only what the terminal sent
        // after the probe became ready. For example, "ready\r\n" found at offset 0 gives m_seen 7.
        m_seen = m_session.Output().find("ready\r\n") + 7;
        return started;
    }

    // The bytes received as "1b 5b 41 ", ended by a byte no key sends.
    std::string Line()
    {
        // The closing byte makes keyprobe end its line. A key that sends nothing therefore still
        // yields a line, an empty one.
        m_session.SendBytes("\xff");
        // A reference to the session's buffer. The wait's condition searches it again on each
        // pass, and every pass sees the output read so far.
        const std::string& output = m_session.Output();
        // A wait that fails is only a non-fatal failure, so Line goes on to its own fallback.
        EXPECT_TRUE(m_session.WaitUntil(
            [&] { return output.find("\r\n", m_seen) != std::string::npos; }, "the probe's line"));
        // Searched again after the wait because the wait may have timed out. "<nothing>" then
        // equals no Hex string, so the caller's comparison fails too.
        size_t end = output.find("\r\n", m_seen);
        if (end == std::string::npos)
            return "<nothing>";
        std::string line = output.substr(m_seen, end - m_seen);
        // The +2 steps over "\r\n", so the next Line starts at the following bytes.
        m_seen = end + 2;
        return line;
    }

    std::string AfterPress(std::string_view key)
    {
        m_session.Press(key);
        return Line();
    }

private:
    TermSession& m_session;
    size_t m_seen = 0;
};

// A key name as Press takes it, and the exact bytes the terminal should send for it.
struct KeyCase {
    const char* name;
    std::string bytes;
};

TEST(TermSessionTest, KeysArriveAsXtermSendsThem)
{
    // A bare "Ctrl" expects "": in xterm mode a modifier alone sends nothing. The UTF-8 name is
    // sent as its own bytes.
    const KeyCase cases[] = {
        { "F1", "\x1bOP" },
        { "F5", "\x1b[15~" },
        { "Shift+F12", "\x1b[24;2~" },
        { "Ctrl+Left", "\x1b[1;5D" },
        { "Shift+Tab", "\x1b[Z" },
        { "Alt+x", "\x1bx" },
        { "Ctrl+a", "\x01" },
        { "Ctrl+C", "\x03" },
        { "Ctrl+Z", "\x1a" },
        { "Ctrl+\\", "\x1c" },
        { "Enter", "\r" },
        { "Backspace", "\x7f" },
        { "Esc", "\x1b" },
        { "Space", " " },
        { "\xc3\xa9", "\xc3\xa9" },
        { "PgDn", "\x1b[6~" },
        { "Delete", "\x1b[3~" },
        { "Ctrl", "" },
    };
    TermSession s;
    Probe probe(s);
    ASSERT_TRUE(probe.Start());
    // EXPECT rather than ASSERT, so every key is checked and each failure names its key.
    for (const KeyCase& c : cases)
        EXPECT_EQ(probe.AfterPress(c.name), Hex(c.bytes)) << c.name;
    // keyprobe's terminal is raw, so these control characters arrive as bytes instead of becoming
    // signals.
    EXPECT_TRUE(s.Running()) << "Ctrl+C, Ctrl+Z and Ctrl+\\ reach a raw terminal as bytes";
}

TEST(TermSessionTest, ArrowKeysFollowTheCursorKeyMode)
{
    TermSession s;
    Probe probe(s);
    // The setup switches the cursor keys to application mode. Plain Up then changes form, while
    // Ctrl+Up keeps its modified form.
    ASSERT_TRUE(probe.Start("\x1b[?1h"));
    EXPECT_EQ(probe.AfterPress("Up"), Hex("\x1bOA"));
    EXPECT_EQ(probe.AfterPress("Ctrl+Up"), Hex("\x1b[1;5A"));
}

TEST(TermSessionTest, UnknownKeyNameFailsTheTest)
{
    TermSession s;
    // An unknown name is reported as a non-fatal failure rather than aborting the test.
    EXPECT_NONFATAL_FAILURE(s.Press("Ctrl+Foo"), "No key is named \"Ctrl+Foo\"");
}

TEST(TermSessionTest, TypesTextAndPastesBracketedWhenAsked)
{
    TermSession plain;
    Probe plainProbe(plain);
    ASSERT_TRUE(plainProbe.Start());
    // Type sends "\n" as Enter's "\r", and the accented letter as its two UTF-8 bytes.
    plain.Type("a\xc3\xa9\n");
    EXPECT_EQ(plainProbe.Line(), Hex("a\xc3\xa9\r"));
    // Without bracketed paste the text arrives bare, with its newline also sent as "\r".
    plain.Paste("x\ny");
    EXPECT_EQ(plainProbe.Line(), Hex("x\ry"));

    TermSession bracketed;
    Probe bracketedProbe(bracketed);
    // Once the program enables bracketed paste, the same paste arrives between the start and end
    // markers.
    ASSERT_TRUE(bracketedProbe.Start("\x1b[?2004h"));
    bracketed.Paste("x\ny");
    EXPECT_EQ(bracketedProbe.Line(), Hex("\x1b[200~x\ry\x1b[201~"));
}

TEST(TermSessionTest, KittyKeysOnceTheProgramPushesFlags)
{
    TermSession s({ .keyboard = Keyboard::Kitty });
    Probe probe(s);
    // The setup pushes flags 11 and then queries them. The first line is the reply, read before
    // any key is pressed.
    ASSERT_TRUE(probe.Start("\x1b[>11u\x1b[?u"));
    EXPECT_EQ(probe.Line(), Hex("\x1b[?11u"));
    EXPECT_EQ(s.KittyFlags(), 11u);
    // With these flags one press becomes four events: modifier down, key down, key up (":3"),
    // modifier up.
    EXPECT_EQ(
        probe.AfterPress("Ctrl+a"), Hex("\x1b[57442;5u\x1b[97;5u\x1b[97;5:3u\x1b[57442;1:3u"));
    EXPECT_EQ(
        probe.AfterPress("RAlt+F5"), Hex("\x1b[57449;3u\x1b[15;3~\x1b[15;3:3~\x1b[57449;1:3u"));
    s.KeyDown("Ctrl");
    EXPECT_EQ(probe.Line(), Hex("\x1b[57442;5u"));
    // KeyRepeat sends a single event, marked ":2", while Ctrl is still held from KeyDown.
    s.KeyRepeat("Ctrl+a");
    EXPECT_EQ(probe.Line(), Hex("\x1b[97;5:2u"));
    s.KeyUp("Ctrl");
    EXPECT_EQ(probe.Line(), Hex("\x1b[57442;1:3u"));
    // A capital letter is typed as Shift plus the key, so the same four-event pattern appears with
    // Shift.
    s.Type("A");
    EXPECT_EQ(probe.Line(), Hex("\x1b[57441;2u\x1b[97;2u\x1b[97;2:3u\x1b[57441;1:3u"));
}

TEST(TermSessionTest, KittyKeyboardWithoutFlagsSendsXtermKeys)
{
    // No flags were pushed, so Kitty mode falls back to xterm bytes. A lone KeyUp then sends
    // nothing, which gives the empty line.
    TermSession s({ .keyboard = Keyboard::Kitty });
    Probe probe(s);
    ASSERT_TRUE(probe.Start());
    EXPECT_EQ(probe.AfterPress("Ctrl+a"), Hex("\x01"));
    s.KeyUp("Ctrl+a");
    EXPECT_EQ(probe.Line(), "");
}

TEST(TermSessionTest, XtermKeyboardIgnoresKittyRequests)
{
    TermSession s;
    Probe probe(s);
    // An xterm session neither answers the kitty query nor honours the push.
    ASSERT_TRUE(probe.Start("\x1b[>11u\x1b[?u"));
    EXPECT_EQ(probe.Line(), "");
    EXPECT_EQ(probe.AfterPress("Ctrl+a"), Hex("\x01"));
}

TEST(TermSessionTest, AnswersQueriesInTheOrderAsked)
{
    TermSession s({ .keyboard = Keyboard::Kitty });
    Probe probe(s);
    // The usual kitty detection: its query, then one every terminal answers.
    ASSERT_TRUE(probe.Start("\x1b[?u\x1b[c\x1b[6n"));
    std::string line = probe.Line();
    // Only the start is pinned: the kitty reply must come before the device-attribute answer,
    // whose contents are libvterm's.
    EXPECT_EQ(line.substr(0, Hex("\x1b[?0u\x1b[?").size()), Hex("\x1b[?0u\x1b[?"));
    // The cursor report must directly follow the attribute answer's closing "c".
    EXPECT_NE(line.find(Hex("c\x1b[1;1R")), std::string::npos) << line;
}

TEST(TermSessionTest, ReadsTextAndColours)
{
    TermSession s({ .cols = 40, .rows = 5 });
    ASSERT_TRUE(s.StartProgram("/bin/sh",
        { "-c",
            "printf '\\033[31;44mred\\033[0m "
            "\\033[1;97;100mhi\\033[0m\\n\\342\\224\\200\\346\\227\\245!'" }));
    // Waiting for exit guarantees all output is on the screen before it is read.
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ScreenText(), "red hi\n\xe2\x94\x80\xe6\x97\xa5!");
    EXPECT_EQ(s.Row(0), "red hi");
    EXPECT_EQ(s.Cell(0, 0).Attr(), 0x14);
    // Column 3 is the space after the reset, so it has the default colour.
    EXPECT_EQ(s.Cell(0, 3).fg, ScreenCell::kDefaultColour);
    EXPECT_EQ(s.Cell(0, 4).Attr(), 0x8F);
    // The wide character keeps its bytes in one cell at column 1 but spans two columns. That is
    // why "!" lands at column 3 and the cursor ends at column 4.
    EXPECT_EQ(s.Cell(1, 1).text, "\xe6\x97\xa5");
    EXPECT_EQ(s.Cursor(), (CursorPos { 1, 4 }));
}

TEST(TermSessionTest, FailedWaitShowsTheScreen)
{
    TermSession s({ .cols = 30, .rows = 4 });
    // The exec'd sleep keeps the program alive, so the later wait times out rather than ending
    // early.
    ASSERT_TRUE(s.StartProgram("/bin/sh", { "-c", "echo hello; exec sleep 30" }));
    ASSERT_TRUE(s.WaitForText("hello"));
    ::testing::AssertionResult result = s.WaitForText("absent", Millis(200));
    ASSERT_FALSE(result);
    std::string message = result.message();
    EXPECT_NE(message.find("Timed out"), std::string::npos) << message;
    EXPECT_NE(message.find("\"absent\""), std::string::npos) << message;
    // The screen dump shows each row's number and its full 30-column width between bars.
    EXPECT_NE(message.find("  0 |hello                         |"), std::string::npos) << message;
    // The failure message of WaitForRow carries the same screen dump.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(s.WaitForRow(0, "other", Millis(100))), "  0 |hello ");
    // The row is compared with its trailing blanks left out, so "hello" matches the padded row.
    EXPECT_TRUE(s.WaitForRow(0, "hello"));
}

TEST(TermSessionTest, WaitEndsWhenTheProgramHasEnded)
{
    TermSession s;
    ASSERT_TRUE(s.StartProgram("/bin/sh", { "-c", "echo bye; exit 3" }));
    // Far longer than the test takes: the wait must give up once nothing can come.
    ::testing::AssertionResult result = s.WaitForText("never", Millis(600000));
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("exited with code 3"), std::string::npos)
        << result.message();
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitCode(), 3);
    EXPECT_EQ(s.ExitSignal(), 0);
    // OutputText turns the "\r\n" the terminal wrote back into "\n".
    EXPECT_EQ(s.OutputText(), "bye\n");
}

TEST(TermSessionTest, SignalsReachTheProgram)
{
    for (int sig : { SIGTERM, SIGHUP }) {
        TermSession s;
        // exec makes sleep itself the process, so the signal reaches it directly rather than a
        // shell.
        ASSERT_TRUE(s.StartProgram("/bin/sh", { "-c", "exec sleep 30" }));
        EXPECT_TRUE(s.Running());
        s.Signal(sig);
        ASSERT_TRUE(s.WaitForExit());
        EXPECT_EQ(s.ExitSignal(), sig);
        EXPECT_EQ(s.ExitCode(), -1);
    }
}

TEST(TermSessionTest, ResizeReachesTheProgram)
{
    TermSession s;
    // The trap runs stty size again on SIGWINCH. The loop of short sleeps lets sh reach the trap
    // between commands.
    ASSERT_TRUE(s.StartProgram(
        "/bin/sh", { "-c", "trap 'stty size' WINCH; stty size; while :; do sleep 0.05; done" }));
    ASSERT_TRUE(s.WaitForText("25 80"));
    s.Resize(100, 30);
    ASSERT_TRUE(s.WaitForText("30 100"));
    // Resize changes the screen's size as well as the pty's.
    EXPECT_EQ(s.Cols(), 100);
    EXPECT_EQ(s.Rows(), 30);
}

TEST(TermSessionTest, ProgramRunsInTheSessionsOwnEnvironment)
{
    // Set in this process before the session starts. Only PATH and sanitizer options pass through,
    // so the program must not see this variable.
    setenv("VANTOR_E2E_LEAK", "1", 1);
    TermSession s;
    s.SetEnv("EXTRA", "yes");
    // "${LANG-unset}" prints "unset" only when LANG is absent, which tells a removed variable
    // apart from an empty one.
    s.UnsetEnv("LANG");
    s.SetCwd(s.TempDir());
    ASSERT_TRUE(s.StartProgram("/bin/sh",
        { "-c",
            "printf '%s\\n' \"$HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_RUNTIME_DIR\" \"$TMPDIR\" "
            "\"$TERM\" "
            "\"${LANG-unset}\" \"$EXTRA\" \"${VANTOR_E2E_LEAK-unset}\" \"$(pwd)\"" }));
    // Removed again so it cannot reach later tests.
    unsetenv("VANTOR_E2E_LEAK");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.OutputText(),
        s.HomeDir() + "\n" + s.ConfigDir() + "\n" + s.RuntimeDir() + "\n" + s.TempDir()
            + "\nxterm-256color\nunset\nyes\nunset\n" + s.TempDir() + "\n");
    struct stat runtime { };
    ASSERT_EQ(stat(s.RuntimeDir().c_str(), &runtime), 0);
    EXPECT_EQ(runtime.st_mode & 0777, 0700u);
}

TEST(TermSessionTest, DirectoriesGoWithTheSession)
{
    std::string root;
    {
        TermSession s;
        // Path("") is the root of the session's tree. It is kept beyond the session's scope so its
        // removal can be checked.
        root = s.Path("");
        ASSERT_TRUE(std::filesystem::is_directory(s.HomeDir()));
    }
    // This holds only because the test has not failed; a failed test keeps the tree.
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(TermSessionTest, RunsAsNobodyWhenAsked)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "only root can run a program as another user";
    TermSession s({ .user = User::Nobody });
    // A file the test puts there beforehand is the program's own too.
    std::filesystem::create_directory(s.ConfigDir() + "/vantor");
    ASSERT_TRUE(s.StartProgram("/bin/sh",
        { "-c",
            "id -u; id -g; touch \"$XDG_CONFIG_HOME/vantor/f\" && echo config-writable; "
            "touch /root/f 2>/dev/null || echo root-denied" }));
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.OutputText(), "65534\n65534\nconfig-writable\nroot-denied\n");
}

// The clone may sit where that user cannot go (a 0700 directory): a session
// for another user runs its own copy of the program directory, and takes
// other programs only from where the user can reach them.
TEST(TermSessionTest, AnotherUserRunsCopiesItCanReach)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "only root can run a program as another user";
    TermSession s({ .user = User::Nobody });
    std::string dir = s.ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir, testkit::BuildDir());
    for (const char* file : { "vantor", "libvcore.so", "LangEnglish.lng" })
        EXPECT_TRUE(testkit::UserCan(testkit::kNobody, dir + "/" + file, R_OK)) << file;
    EXPECT_TRUE(testkit::UserCan(testkit::kNobody, dir + "/vantor", X_OK));

    // A 0700 directory of this process, which nobody cannot enter.
    testkit::TempDir hidden("private", 0700);
    std::string script = hidden.Path("hello.sh");
    ASSERT_TRUE(testkit::WriteWholeFile(script, "#!/bin/sh\necho hello from $(id -u)\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    ::testing::AssertionResult refused = s.StartProgram(script);
    ASSERT_FALSE(refused);
    EXPECT_NE(std::string(refused.message()).find("HandOver"), std::string::npos)
        << refused.message();

    std::string copy = s.HandOver(script);
    ASSERT_FALSE(copy.empty());
    ASSERT_TRUE(s.StartProgram(copy));
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.OutputText(), "hello from 65534\n");
}

TEST(TermSessionTest, StartSaysWhyAProgramCannotRun)
{
    TermSession missing;
    ::testing::AssertionResult result = missing.StartProgram("/nonexistent/program");
    ASSERT_FALSE(result);
    // Each message gives the path followed by the system's error text.
    EXPECT_STREQ(result.message(), "cannot run /nonexistent/program: No such file or directory");

    TermSession badDir;
    badDir.SetCwd("/nonexistent");
    result = badDir.StartProgram("/bin/sh");
    ASSERT_FALSE(result);
    EXPECT_STREQ(result.message(), "cannot enter /nonexistent: No such file or directory");

    TermSession twice;
    ASSERT_TRUE(twice.StartProgram("/bin/true"));
    // A session starts a program only once.
    EXPECT_FALSE(twice.StartProgram("/bin/true"));
}

TEST(TermSessionTest, TellsWhetherTheTerminalWasGivenBack)
{
    TermSession careless({ .keyboard = Keyboard::Kitty });
    ASSERT_TRUE(careless.StartProgram("/bin/sh",
        { "-c", "stty -icanon -echo; printf '\\033[?1049h\\033[?25l\\033[?2004h\\033[>1u'" }));
    ASSERT_TRUE(careless.WaitForExit());
    ::testing::AssertionResult result = careless.TerminalRestored();
    ASSERT_FALSE(result);
    std::string message = result.message();
    for (const char* fault : { "ICANON", "echo is off", "alternate screen", "cursor is hidden",
             "kitty keyboard flags 1", "bracketed paste" })
        EXPECT_NE(message.find(fault), std::string::npos) << fault << " in " << message;

    TermSession careful({ .keyboard = Keyboard::Kitty });
    ASSERT_TRUE(careful.StartProgram("/bin/sh",
        { "-c",
            "stty -icanon -echo; printf '\\033[?1049h\\033[?25l\\033[>1u'; "
            "stty icanon echo; printf '\\033[<u\\033[?25h\\033[?1049l'" }));
    ASSERT_TRUE(careful.WaitForExit());
    EXPECT_TRUE(careful.TerminalRestored());
}

} // namespace
} // namespace e2e
