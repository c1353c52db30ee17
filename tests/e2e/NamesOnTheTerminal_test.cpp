// Names that hold control characters: no byte of a name reaches the
// terminal as a command, and each such character shows as a mark of its
// own, so that two names never look alike.
#include "VantorSession.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The right panel's first column of names on an 80 x 25 screen.
constexpr int kRightPanel = 41;
constexpr int kNameWidth = 12;
constexpr int kFirstRow = 3;

// The code page 437 pictures of ESC, 0x01 and TAB, as UTF-8.
const std::string kEscMark = "\u2190";
const std::string kCtrlAMark = "\u263A";
const std::string kTabMark = "\u25CB";

bool Shows(VantorSession& v, const std::string& text)
{
    return v.S().ScreenText().find(text) != std::string::npos;
}

// Enter on a program whose name would clear the screen if it were sent as
// it is: the line the program prints before it runs it, and the window
// title it sets, show the name with the mark instead.
TEST(NamesOnTheTerminal, AnEscapeInANameNeverReachesTheTerminal)
{
    VantorSession v;
    const std::string name = "x\x1b[2Jy";
    v.MakeFile(name, "#!/bin/sh\necho ran it\n");
    fs::permissions(v.Path(name), fs::perms(0755));
    ASSERT_TRUE(v.Start());
    v.S().Press("Down");
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForOutput("ran it"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    const std::string& raw = v.S().Output();
    const std::string marked = "x" + kEscMark + "[2Jy";
    EXPECT_EQ(raw.find(name), std::string::npos) << "the name went to the terminal as it is";
    size_t ran = raw.find("ran it");
    size_t line = raw.rfind(v.Work() + ">", ran);
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(raw.substr(line, ran - line).find(marked), std::string::npos)
        << "the command line printed before the run: " << raw.substr(line, ran - line);
    size_t title = raw.rfind("\x1b]2;", ran);
    ASSERT_NE(title, std::string::npos);
    std::string shown = raw.substr(title, raw.find('\x07', title) - title);
    EXPECT_NE(shown.find(marked), std::string::npos) << "the window title: " << shown;
    ASSERT_TRUE(v.Quit());
}

// "ab", "a<Ctrl+A>b" and "a<Tab>b" are three names: the panel, the delete
// question and the command line tell them apart.
TEST(NamesOnTheTerminal, ControlCharactersShowAsMarks)
{
    VantorSession v;
    for (const char* name : { "ab",
             "a\x01"
             "b",
             "a\tb" })
        v.MakeFile(name);
    ASSERT_TRUE(v.Start());
    const std::string ctrlA = "a" + kCtrlAMark + "b";
    const std::string tab = "a" + kTabMark + "b";
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            std::string names;
            for (int row = kFirstRow; row < kFirstRow + 4; ++row)
                names += v.Text(row, kRightPanel, kRightPanel + kNameWidth) + "\n";
            return names.find("\nab\n") != std::string::npos && names.find(ctrlA) != names.npos
                && names.find(tab) != names.npos;
        },
        "three names, each as itself"));

    // The cursor on the name with Ctrl+A: its row shows the mark.
    int row = kFirstRow;
    while (row < kFirstRow + 4 && v.Text(row, kRightPanel, kRightPanel + kNameWidth) != ctrlA)
        ++row;
    v.S().Press("Home");
    for (int r = kFirstRow; r < row; ++r)
        v.S().Press("Down");
    v.S().Press("F8");
    // The question names the file on the row below it.
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            for (int r = 0; r + 1 < v.S().Rows(); ++r) {
                if (v.S().Row(r).find("Do you want to delete") != std::string::npos)
                    return v.S().Row(r + 1).find(ctrlA) != std::string::npos;
            }
            return false;
        },
        "the question naming " + ctrlA));
    v.S().Press("Esc");
    ASSERT_TRUE(v.S().WaitUntil([&] { return !Shows(v, "Do you want to delete"); }, "no box"));

    // Ctrl+J: a terminal without a keyboard protocol sends Ctrl+Enter as Enter.
    v.S().Press("Ctrl+J");
    ASSERT_TRUE(
        v.S().WaitUntil([&] { return v.S().Row(v.PromptRow()).find(ctrlA) != std::string::npos; },
            "the name on the command line"));
    v.S().Press("Esc");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
