// The "CaptureOutput" setting: on, commands run in a pseudo-terminal of the
// program's own, whose picture stays behind the panels; off, they run on
// the terminal the program itself was started on.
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

// clang-format off
INSTANTIATE_TEST_SUITE_P(OnAndOff, CaptureOutput, ::testing::Values(
    CaptureCase { "On", 1, false },
    CaptureCase { "Off", 0, true }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace e2e
