// Signals from outside while the program runs: the terminal closing or a
// request to end in the middle of a copy, and a stop and continue.
#include "ConfigFile.h"
#include "VantorSession.h"
#include "kit/Files.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The right panel's first column of names on an 80 x 25 screen.
constexpr int kRightPanel = 41;
constexpr int kNameWidth = 12;
constexpr int kFirstRow = 3;

// What the terminal's description sends to leave and to enter the
// alternate screen.
constexpr std::string_view kMainScreen = "\x1b[?1049l";
constexpr std::string_view kAlternateScreen = "\x1b[?1049h";

void Write(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The names in the right panel's first rows.
std::string RightPanelTop(VantorSession& v, int rows)
{
    std::string text;
    for (int row = kFirstRow; row < kFirstRow + rows; ++row)
        text += v.Text(row, kRightPanel, kRightPanel + kNameWidth) + "\n";
    return text;
}

// Everything under `dir` whose name starts with a dot, and every directory
// left with its owner's bits only, as "ls -la" would show them.
std::vector<std::string> LeftBehind(const std::string& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = entry.path().filename();
        struct stat info { };
        lstat(entry.path().c_str(), &info);
        if (name.starts_with("."))
            found.push_back("hidden " + entry.path().string());
        if (S_ISDIR(info.st_mode) && (info.st_mode & 07777) == 0700)
            found.push_back("mode 0700 " + entry.path().string());
    }
    return found;
}

class SignalMidCopy : public ::testing::TestWithParam<int> { };

// The copy stands at its "no space left" question, its partial copy there
// under a hidden name and the tree's directories still made, when the
// signal comes.
TEST_P(SignalMidCopy, CancelsTheJobAndStoresTheSettings)
{
    const char* prlimit = "/usr/bin/prlimit";
    if (access(prlimit, X_OK) != 0)
        GTEST_SKIP() << "needs prlimit";
    VantorSession v;
    Write(v.Path("src/tree/sub/big.bin"), std::string(256 * 1024, 'b'));
    Write(v.Path("src/tree/small.txt"), "small");
    Write(v.Path("src/a.b"), "larger file");
    Write(v.Path("src/b.a"), "x");
    v.MakeDir("dst");
    v.S().SetCwd(v.Path("src"));
    ASSERT_TRUE(v.S().StartProgram(prlimit, { "--fsize=65536", TermSession::VantorPath(), "-q" }));
    ASSERT_TRUE(v.WaitForPrompt(v.Path("src")));

    // A setting changed in this run: the sort by extension.
    v.S().Press("Ctrl+F4");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return RightPanelTop(v, 4) == "/..\n/tree\nb.a\na.b\n"; }, "sorted by extension"));
    v.S().Press("Down");
    v.S().Press("F5");
    ASSERT_TRUE(v.S().WaitForText(" to:"));
    v.S().Type(v.Path("dst"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("no space left"));
    ASSERT_FALSE(LeftBehind(v.Path("dst")).empty()) << "the copy is not under way";

    v.S().Signal(GetParam());
    ASSERT_TRUE(v.S().WaitForExit());
    EXPECT_EQ(v.S().ExitSignal(), GetParam());
    EXPECT_TRUE(v.S().TerminalRestored());
    EXPECT_EQ(LeftBehind(v.Path("dst")), std::vector<std::string> {});
    std::string settings = ReadSettings(v.S().ConfigDir());
    EXPECT_NE(settings.find("\nRightPanelSort = dw:2\n"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(HangUpAndTerminate, SignalMidCopy, ::testing::Values(SIGHUP, SIGTERM),
    [](const auto& info) { return info.param == SIGHUP ? "HangUp" : "Terminate"; });

// Nothing here can continue a stopped program (it leads its own session),
// so the system refuses the stop itself: the program gives the terminal
// back, then takes it again and draws everything anew.
TEST(Signals, AStopFromOutsideGivesTheTerminalBackAndTakesItAgain)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    size_t before = v.S().Output().size();
    v.S().Signal(SIGTSTP);
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            size_t left = v.S().Output().find(kMainScreen, before);
            return left != std::string::npos
                && v.S().Output().find(kAlternateScreen, left) != std::string::npos;
        },
        "the main screen shown, then the program's screen again"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.S().AltScreen());
    EXPECT_FALSE(v.S().Terminal().canonical);
    ASSERT_TRUE(v.Quit());
}

// After a stop the picture may be anything: the whole screen is drawn again.
TEST(Signals, AContinueAfterAStopDrawsTheWholeScreen)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    v.S().Signal(SIGSTOP);
    size_t before = v.S().Output().size();
    v.S().Signal(SIGCONT);
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().Output().find(kAlternateScreen, before) != std::string::npos; },
        "the program's screen set up again"));
    // The screen was cleared when it was set up: only a whole picture
    // brings the command line and the key bar back.
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().Row(-1).find("Quit") != std::string::npos; }, "the key bar"));
    ASSERT_TRUE(v.Quit());
}

// kill -SEGV from outside: no fault happened, and the report says who sent
// the signal instead of naming an address; it is kept in a file as well.
TEST(Signals, ACrashSignalFromAnotherProcessIsReportedAsSent)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    v.S().Signal(SIGSEGV);
    ASSERT_TRUE(v.S().WaitForExit());
    EXPECT_EQ(v.S().ExitSignal(), SIGSEGV);
    EXPECT_TRUE(v.S().TerminalRestored());
    std::string output = v.S().OutputText();
    std::string sent = ": SIGSEGV sent by process " + std::to_string(getpid()) + " (user "
        + std::to_string(getuid()) + ")\n";
    EXPECT_NE(output.find("EXCEPTION_UNKNOWN at 0x"), std::string::npos) << output;
    EXPECT_NE(output.find(sent), std::string::npos) << output;
    EXPECT_EQ(output.find(" memory at "), std::string::npos) << output;
    const std::string saved = "The report was saved to ";
    size_t at = output.find(saved);
    ASSERT_NE(at, std::string::npos) << output;
    std::string path = output.substr(at + saved.size());
    path = path.substr(0, path.find('\n'));
    EXPECT_TRUE(path.starts_with(v.S().HomeDir() + "/.local/state/vantor/crash-")) << path;
    std::string report = testkit::ReadWholeFile(path);
    EXPECT_NE(report.find(sent), std::string::npos) << report;
}

} // namespace
} // namespace e2e
