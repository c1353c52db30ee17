// The command line after a copy or a move: what is typed next runs in the
// active panel's directory, not where the files went.
#include "PanelView.h"
#include "VantorSession.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class WorkingDirectory : public PanelTest { };

TEST_F(WorkingDirectory, ACommandAfterACopyOrMoveRunsInTheActivePanel)
{
    struct Step {
        const char* name;
        const char* key;
        const char* typed; // replaces the proposed destination; null keeps it
        std::vector<std::string> partner; // what the other panel shows then
    };
    // clang-format off
    const Step steps[] = {
        { "copy.txt", "F5", nullptr, { "/..", "copy.txt" } },
        { "move.txt", "F6", nullptr, { "/..", "copy.txt", "move.txt" } },
        { "typed.txt", "F5", "../dst/typed.2", { "/..", "copy.txt", "move.txt", "typed.2" } },
    };
    // clang-format on
    VantorSession v;
    v.MakeDir("src");
    for (const Step& step : steps)
        std::ofstream(v.Path(std::string("src/") + step.name)) << step.name;
    ASSERT_TRUE(Open(v));
    int done = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(Seek(v, step.name));
        v.S().Press(step.key);
        ASSERT_TRUE(v.S().WaitForText("1 item to:"));
        if (step.typed != nullptr)
            v.S().Type(step.typed);
        v.S().Press("Enter");
        // The partner is read again once the operation has ended.
        ASSERT_TRUE(WaitForNames(v, step.partner, kLeftPanel));
        std::string marker = "at" + std::to_string(++done);
        ASSERT_TRUE(v.RunAndWait("touch " + marker, v.Path("src")));
        EXPECT_TRUE(fs::exists(v.Path("src/" + marker)));
        EXPECT_FALSE(fs::exists(v.Path("dst/" + marker)));
        // The panel shows the new file before the next step counts its rows.
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return std::ranges::count(Names(v), marker) == 1; }, "the new file listed"));
    }
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
