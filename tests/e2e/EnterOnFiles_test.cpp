// Enter on a file that is no program: its association runs, else the
// desktop's opener gets it, else a message says that nothing can open it
// and nothing runs.
#include "VantorSession.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// PATH holds only `bin`; with `opener` it holds an xdg-open that writes
// the file it was given to `opened` in the home directory.
void SetPath(VantorSession& v, bool opener)
{
    std::string bin = v.S().Path("bin");
    fs::create_directories(bin);
    if (opener) {
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$1\" > \"$HOME/opened\"\n";
        chmod((bin + "/xdg-open").c_str(), 0755);
    }
    v.S().SetEnv("PATH", bin);
}

// The rows are "..", then notes.txt.
void EnterOnTheFile(VantorSession& v)
{
    v.S().Press("Down");
    v.S().Press("Enter");
}

TEST(EnterOnFiles, WithoutAnOpenerAMessageSaysSoAndNothingRuns)
{
    VantorSession v;
    v.MakeFile("notes.txt", "text");
    SetPath(v, false);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(v.RunAndWait("echo before", v.Work()));
    size_t before = v.S().Output().size();
    EnterOnTheFile(v);
    ASSERT_TRUE(v.S().WaitForText("no opener"));
    std::string screen = v.S().ScreenText();
    EXPECT_NE(screen.find("notes.txt"), std::string::npos) << "the box names the file";
    EXPECT_NE(screen.find("[Associations]"), std::string::npos) << screen;
    v.S().Press("Enter");
    ASSERT_TRUE(
        v.S().WaitUntil([&] { return v.S().ScreenText().find("no opener") == std::string::npos; },
            "the message closed"));
    EXPECT_EQ(v.S().Output().find(">notes.txt", before), std::string::npos) << "nothing ran";
    // The history still holds the one command: going back twice finds it.
    int row = v.PromptRow();
    std::string prompt = v.ShownPath(v.Work()) + ">";
    v.S().Press("Ctrl+E");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo before"));
    v.S().Press("Ctrl+E");
    v.S().Type("!");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo before!"));
    v.S().Press("Esc");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

TEST(EnterOnFiles, AnOpenerGetsTheDocument)
{
    VantorSession v;
    v.MakeFile("notes.txt", "text");
    SetPath(v, true);
    ASSERT_TRUE(v.Start());
    EnterOnTheFile(v);
    std::string opened = v.S().HomeDir() + "/opened";
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return fs::exists(opened) && fs::file_size(opened) > 0; }, "the opener called"));
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "notes.txt");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
