// Child programs through a real terminal, driven in uidemo: what they print
// becomes the desktop's background, and an interactive shell works as in a
// plain terminal, resize and Ctrl+C included.
#include "DemoTest.h"

#include <gtest/gtest.h>

namespace {

class ChildDemo : public DemoTest {
protected:
    bool EndsWith(std::string_view end)
    {
        std::string text = S().ScreenText();
        return text.size() >= end.size()
            && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // The shell's prompt on the last line, after a line of output.
    testing::AssertionResult WaitForPrompt(std::string_view output = {})
    {
        std::string end = output.empty() ? "\ndemo$" : "\n" + std::string(output) + "\ndemo$";
        return S().WaitUntil(
            [&] { return EndsWith(end); }, "the prompt after \"" + std::string(output) + "\"");
    }
};

TEST_F(ChildDemo, WhatAChildPrintedIsTheBackground)
{
    Start();
    S().Press("F6");
    ASSERT_TRUE(S().WaitForText("Last: child 0"));
    EXPECT_EQ(S().ScreenText().find("child program ran"), std::string::npos) << S().Describe();
    S().Press("Ctrl+o");
    // Output scrolls up from the bottom as in a shell; the two line breaks
    // after it keep it above the last two rows.
    ASSERT_TRUE(S().WaitForRow(21, "child program ran"));
    EXPECT_EQ(S().Row(20), "demo>printf 'child program ran\\n'") << S().Describe();
    EXPECT_EQ(S().Cell(21, 0).Attr(), 0x07) << S().Describe();
    S().Press("Esc");
    ASSERT_TRUE(S().WaitForText("Last: child 0"));
}

TEST_F(ChildDemo, AnInteractiveShellHasThePlainTerminal)
{
    Start();
    S().Press("F7");
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_FALSE(S().AltScreen()) << S().Describe();
    S().Type("stty size\n");
    ASSERT_TRUE(WaitForPrompt("25 80"));

    S().Resize(100, 30);
    S().Type("stty size\n");
    ASSERT_TRUE(WaitForPrompt("30 100"));

    // Ctrl+C ends the shell's command, not the shell or the program. cat
    // has copied a line, so it runs when the key comes.
    S().Type("cat; printf '\\123LEPT\\n'\n");
    S().Type("go\n");
    ASSERT_TRUE(S().WaitUntil([&] { return EndsWith("\ngo\ngo"); }, "cat"));
    S().Press("Ctrl+c");
    ASSERT_TRUE(WaitForPrompt());
    S().Type("printf '\\033[31mred\\033[0m\\n'\n");
    ASSERT_TRUE(WaitForPrompt("red"));
    EXPECT_EQ(S().ScreenText().find("SLEPT"), std::string::npos) << S().Describe();

    S().Type("exit 3\n");
    ASSERT_TRUE(S().WaitForText("Last: child 3"));
    EXPECT_TRUE(S().AltScreen());
    S().Press("Ctrl+o");
    // The picture may reach the terminal in more than one piece: wait for
    // its last lines as well as its first.
    int redRow = -1;
    ASSERT_TRUE(S().WaitUntil(
        [&] {
            for (redRow = 0; redRow < S().Rows(); ++redRow) {
                if (S().Row(redRow) == "red")
                    return S().ScreenText().find("30 100") != std::string::npos;
            }
            return false;
        },
        "the shell's lines behind the windows"));
    std::string background = S().ScreenText();
    EXPECT_NE(background.find("demo>PS1='demo$ ' exec /bin/sh -i\ndemo$ stty size\n25 80"),
        std::string::npos)
        << S().Describe();
    EXPECT_EQ(S().Cell(redRow, 0).Attr(), 0x04) << S().Describe();
}

TEST_F(ChildDemo, AFullScreenProgramLeavesThePromptBehind)
{
    Start();
    S().Press("F7");
    ASSERT_TRUE(WaitForPrompt());
    S().Type("printf '\\102EFORE\\n\\033[?1049h\\033[H\\106ULL'; read x; printf '\\033[?1049l'\n");
    ASSERT_TRUE(S().WaitForText("FULL"));
    EXPECT_TRUE(S().AltScreen());
    S().Type("\n");
    ASSERT_TRUE(
        S().WaitUntil([&] { return !S().AltScreen() && EndsWith("\ndemo$"); }, "the prompt"));
    S().Type("exit\n");
    ASSERT_TRUE(S().WaitForText("Last: child 0"));
    S().Press("Ctrl+o");
    ASSERT_TRUE(S().WaitForText("BEFORE"));
    EXPECT_EQ(S().ScreenText().find("FULL"), std::string::npos) << S().Describe();
}

} // namespace
