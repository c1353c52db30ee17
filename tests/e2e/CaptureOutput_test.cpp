// The "CaptureOutput" setting: on, commands run in a pseudo-terminal of the
// program's own, whose picture stays behind the panels; off, they run on
// the terminal the program itself was started on, and the terminal's main
// screen shows their output while the panels are hidden.
#include "ConfigFile.h"
#include "VantorSession.h"
#include "kit/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct CaptureCase {
    const char* name;
    int capture;
    bool ownTerminal; // the command's terminal is the program's own
};

void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.name; }

class CaptureOutput : public ::testing::TestWithParam<CaptureCase> { };

TEST_P(CaptureOutput, DecidesTheTerminalCommandsRunOn)
{
    const CaptureCase& c = GetParam();
    VantorSession v;
    WriteSettings(v.S().ConfigDir(),
        "VantorConfig 1\n[Interface]\nCaptureOutput = dw:" + std::to_string(c.capture) + "\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(v.RunAndWait("tty > tty.txt", v.Work()));
    std::string used = testkit::ReadWholeFile(v.Path("tty.txt"));
    std::string own = fs::read_symlink("/proc/" + std::to_string(v.S().Pid()) + "/fd/0").string();
    ASSERT_TRUE(used.starts_with("/dev/")) << used;
    EXPECT_EQ(used == own + "\n", c.ownTerminal) << used << " and the program's " << own;
    EXPECT_TRUE(v.Quit());
}

// Ctrl+O shows what the command printed: the picture behind the panels, or
// with the capture off the terminal's main screen, where the command ran.
// A key typed there goes to the command line, with the panels still hidden;
// Ctrl+O brings them back.
TEST_P(CaptureOutput, CtrlOShowsWhatTheCommandPrinted)
{
    const CaptureCase& c = GetParam();
    VantorSession v;
    WriteSettings(v.S().ConfigDir(),
        "VantorConfig 1\n[Interface]\nCaptureOutput = dw:" + std::to_string(c.capture) + "\n");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(v.RunAndWait("echo printed-$((6*7))", v.Work()));
    s.Press("Ctrl+O");
    ASSERT_TRUE(s.WaitUntil(
        [&] {
            return s.AltScreen() != c.ownTerminal
                && s.ScreenText().find("printed-42") != std::string::npos;
        },
        "the command's output"));
    s.Type("x");
    ASSERT_TRUE(s.WaitUntil(
        [&] { return s.AltScreen() && s.Row(v.PromptRow()) == v.ShownPath(v.Work()) + ">x"; },
        "x on the command line"));
    EXPECT_NE(v.At(1, 0), "\u2554") << "the panels stay hidden";
    s.Press("Esc");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    s.Press("Ctrl+O");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 0) == "\u2554"; }, "the panels back"));
    EXPECT_TRUE(v.Quit());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(OnAndOff, CaptureOutput, ::testing::Values(
    CaptureCase { "On", 1, false },
    CaptureCase { "Off", 0, true }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace e2e
