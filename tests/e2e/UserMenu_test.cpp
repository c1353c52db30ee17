// The user menu (F2) through the real program: running an item's command
// lines, sub-menus, and editing the menu with Insert, F4 and Delete, kept
// in the configuration file.
#include "ConfigFile.h"
#include "VantorSession.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kTopLeft = "╔";

// Two items: one that runs three lines (the second fails), and a sub-menu
// with one item.
const char* const kMenu = R"(VantorConfig 1
[Menu]
numItems = dw:2
Label0 = sz:"Say twice"
Hotkey0 = sz:"S"
Cmd0:0 = sz:"echo first-line"
Cmd0:1 = sz:"no-such-command-here"
Cmd0:2 = sz:"echo second-line"
Submenu0 = dw:0
Label1 = sz:"Tools"
Hotkey1 = sz:"F7"
Submenu1 = dw:1
["Menu\\Tools"]
numItems = dw:1
Label0 = sz:"Inner item"
Hotkey0 = sz:"I"
Cmd0:0 = sz:"echo inner-ran"
Submenu0 = dw:0
)";

void WriteMenu(TermSession& s) { WriteSettings(s.ConfigDir(), kMenu); }

std::string Config(TermSession& s) { return ReadSettings(s.ConfigDir()); }

bool Shows(TermSession& s, const std::string& text)
{
    return s.ScreenText().find(text) != std::string::npos;
}

::testing::AssertionResult Gone(TermSession& s, const std::string& text)
{
    return s.WaitUntil([&] { return !Shows(s, text); }, text + " gone");
}

// F2 and the menu on the screen.
::testing::AssertionResult OpenMenu(TermSession& s)
{
    s.Press("F2");
    return s.WaitForText("User menu");
}

TEST(UserMenu, AnItemRunsItsLinesInTurnAndAFailureShowsLikeATypedCommand)
{
    VantorSession v;
    WriteMenu(v.S());
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(OpenMenu(s));
    EXPECT_TRUE(Shows(s, "S    Say twice")) << s.ScreenText();
    EXPECT_TRUE(Shows(s, "F7   Tools")) << s.ScreenText();
    // The hot key typed in lower case.
    s.Type("s");
    ASSERT_TRUE(s.WaitForOutput("second-line"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 0) == kTopLeft; }, "the panels shown again"));
    s.Press("Ctrl+O");
    ASSERT_TRUE(
        s.WaitUntil([&] { return v.At(1, 0) != kTopLeft && v.At(1, s.Cols() / 2) != kTopLeft; },
            "both panels hidden"));
    std::string screen = s.ScreenText();
    EXPECT_NE(screen.find("first-line"), std::string::npos) << screen;
    EXPECT_NE(screen.find("no-such-command-here: not found"), std::string::npos) << screen;
    EXPECT_LT(screen.find("first-line"), screen.find("second-line")) << screen;
    s.Press("Ctrl+O");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 0) == kTopLeft; }, "the panels back"));
    EXPECT_TRUE(v.Quit());
}

TEST(UserMenu, ASubMenuOpensByItsFunctionKeyAndEscClosesIt)
{
    VantorSession v;
    WriteMenu(v.S());
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(OpenMenu(s));
    s.Press("F7");
    ASSERT_TRUE(s.WaitForText("I    Inner item"));
    s.Press("Esc");
    ASSERT_TRUE(Gone(s, "Inner item"));
    EXPECT_TRUE(Shows(s, "User menu"));
    s.Press("Esc");
    ASSERT_TRUE(Gone(s, "User menu"));
    // Chosen inside the sub-menu, the item runs.
    ASSERT_TRUE(OpenMenu(s));
    s.Press("F7");
    ASSERT_TRUE(s.WaitForText("Inner item"));
    s.Type("i");
    ASSERT_TRUE(s.WaitForOutput("inner-ran"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

TEST(UserMenu, InsertF4AndDeleteEditTheMenuAndTheChangeIsStored)
{
    VantorSession v;
    WriteMenu(v.S());
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(OpenMenu(s));
    // Insert on the empty place at the end appends.
    s.Press("End");
    s.Press("Insert");
    ASSERT_TRUE(s.WaitForText("Add an item"));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Menu item"));
    s.Type("Listing");
    s.Press("Tab");
    s.Type("l");
    s.Press("Tab");
    s.Type("ls -l %f");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("L    Listing"));
    // F4 edits the current item, the one just added.
    s.Press("F4");
    ASSERT_TRUE(s.WaitForText("Menu item"));
    // The label is marked: typing replaces it.
    s.Type("Long listing");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("L    Long listing"));
    // Delete the first item after the question.
    s.Press("Home");
    s.Press("Delete");
    ASSERT_TRUE(s.WaitForText("Do you want to remove this item?"));
    s.Press("Enter");
    ASSERT_TRUE(Gone(s, "Say twice"));
    s.Press("Esc");
    ASSERT_TRUE(Gone(s, "User menu"));
    EXPECT_TRUE(v.Quit());
    std::string config = Config(s);
    for (const char* line : { "numItems = dw:2", "Label0 = sz:\"Tools\"",
             "Label1 = sz:\"Long listing\"", "Hotkey1 = sz:\"L\"", "Cmd1:0 = sz:\"ls -l %f\"" })
        EXPECT_NE(config.find(line), std::string::npos) << line << " in\n" << config;
}

} // namespace
} // namespace e2e
