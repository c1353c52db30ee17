// The console through a real terminal: keyview shows every key event the
// console decodes, and every way out gives the terminal back.
#include "TermSession.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using e2e::Keyboard;
using e2e::TermSession;

// Pairs a key as TermSession presses it with text keyview must then show.
struct KeyCase {
    const char* key;
    const char* shown; // what keyview prints for it
};

class ConsoleKeys : public ::testing::TestWithParam<KeyCase> { };

// Waiting for "keyview:" first means the key is sent only once the program reads the terminal.
TEST_P(ConsoleKeys, ArriveAsTheirEvent)
{
    TermSession s({ .cols = 80, .rows = 12 });
    ASSERT_TRUE(s.StartProgram(KEYVIEW_PATH));
    ASSERT_TRUE(s.WaitForText("keyview:"));
    s.Press(GetParam().key);
    ASSERT_TRUE(s.WaitForText(GetParam().shown));
}

// In the F5 value, byte 0 is 0x01 (key down), byte 2 is 0xA4 (F1 0xA0 plus 4) and byte 3 is 0
// because the key types nothing.
INSTANTIATE_TEST_SUITE_P(Xterm, ConsoleKeys,
    ::testing::Values(KeyCase { "F5", "value=0x00A40001 ch=U+0000 F5" },
        KeyCase { "Shift+F3", "Shift+F3" }, KeyCase { "Ctrl+Left", "Ctrl+Left" },
        KeyCase { "Alt+x", "Alt+X" }, KeyCase { "Ctrl+a", "ch=U+0001 Ctrl+A" },
        KeyCase { "Ctrl+Alt+PgDn", "Ctrl+Alt+PgDn" }, KeyCase { "Enter", "Enter" },
        KeyCase { "Shift+Tab", "Shift+Tab" }, KeyCase { "Backspace", "Backspace" },
        KeyCase { "Ctrl+h", "ch=U+0008 Ctrl+H" }));

TEST(ConsoleKeysKitty, ModifierPressAndReleaseArrive)
{
    TermSession s({ .cols = 80, .rows = 12, .keyboard = Keyboard::Kitty });
    ASSERT_TRUE(s.StartProgram(KEYVIEW_PATH));
    // Bare modifier events come only after keyview has pushed its kitty flags.
    ASSERT_TRUE(s.WaitUntil([&] { return s.KittyFlags() != 0; }, "kitty flags pushed"));
    s.KeyDown("RCtrl");
    // Byte 0 is 0x81, key down plus the right-Ctrl bit, and byte 2 is 0x83, the RightCtrl key
    // code.
    ASSERT_TRUE(s.WaitForText("value=0x00830081 ch=U+0000 RCtrl"));
    s.KeyUp("RCtrl");
    ASSERT_TRUE(s.WaitForText("RCtrl up"));
    s.Press("Ctrl+Enter");
    ASSERT_TRUE(s.WaitForText("Ctrl+Enter"));
}

TEST(ConsoleKeysPaste, PastedLineBreaksAreTextNotEnter)
{
    TermSession s({ .cols = 80, .rows = 12 });
    ASSERT_TRUE(s.StartProgram(KEYVIEW_PATH));
    ASSERT_TRUE(s.WaitForText("keyview:"));
    // The pasted line break must show up as a pasted character, U+000D, with no Enter event
    // anywhere on the screen.
    s.Paste("a\nb");
    ASSERT_TRUE(s.WaitForText("ch=U+0062 B pasted"));
    EXPECT_NE(s.ScreenText().find("ch=U+000D Char pasted"), std::string::npos) << s.Describe();
    EXPECT_EQ(s.ScreenText().find("Enter"), std::string::npos) << s.Describe();
}

enum class Ending { Key, Term, Hangup, Crash };

class ConsoleGivesBack : public ::testing::TestWithParam<Ending> { };

TEST_P(ConsoleGivesBack, TheTerminal)
{
    TermSession s({ .cols = 80, .rows = 12 });
    // The extra argument lets F9 crash keyview for the Crash case.
    ASSERT_TRUE(s.StartProgram(KEYVIEW_PATH, { "--crash-key" }));
    ASSERT_TRUE(s.WaitForText("keyview:"));
    // The alternate screen must be on first, so the restore checked below has something to undo.
    ASSERT_TRUE(s.AltScreen());
    switch (GetParam()) {
    case Ending::Key: s.Press("F10"); break;
    case Ending::Term: s.Signal(SIGTERM); break;
    case Ending::Hangup: s.Signal(SIGHUP); break;
    case Ending::Crash: s.Press("F9"); break;
    }
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_TRUE(s.TerminalRestored());
    // Only the crash leaves a report: the process dies of SIGSEGV after printing the faulting
    // address and a write at address zero.
    if (GetParam() == Ending::Crash) {
        EXPECT_EQ(s.ExitSignal(), SIGSEGV);
        std::string report = s.OutputText();
        EXPECT_NE(report.find("EXCEPTION_ACCESS_VIOLATION at 0x"), std::string::npos) << report;
        EXPECT_NE(report.find(": write memory at 0x0000000000000000"), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(AllEndings, ConsoleGivesBack,
    ::testing::Values(Ending::Key, Ending::Term, Ending::Hangup, Ending::Crash));

TEST(ConsoleNotATerminal, EndsWithAClearMessage)
{
    TermSession s;
    // The shell redirects keyview's input from /dev/null, so its input is not a terminal; it must
    // exit with code 1 and the message, and still leave the terminal restored.
    ASSERT_TRUE(s.StartProgram("/bin/sh", { "-c", std::string(KEYVIEW_PATH) + " </dev/null" }));
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitCode(), 1);
    EXPECT_NE(s.OutputText().find("must be a terminal"), std::string::npos) << s.OutputText();
    EXPECT_TRUE(s.TerminalRestored());
}

} // namespace
