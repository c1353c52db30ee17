// The window framework through a real terminal, driven in uidemo: dialogs,
// message boxes, menus, the window list, the key bar, resizing, child
// programs and quitting.
#include "DemoTest.h"

#include <gtest/gtest.h>

namespace {

using e2e::Keyboard;

using Demo = DemoTest;

TEST_F(Demo, DialogTakesTypingAndEndsWithOkOnEnter)
{
    Start();
    S().Press("F2");
    ASSERT_TRUE(S().WaitForText("Address"));
    S().Type("Ann");
    S().Press("Tab");
    S().Press("Tab");
    S().Press("Space");
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForText("Last: dialog 1 name=Ann city=Springfield remember=1"));
}

TEST_F(Demo, DialogArrowsAndHotKeysChooseButtons)
{
    Start();
    S().Press("F2");
    ASSERT_TRUE(S().WaitForText("Address"));
    for (int i = 0; i < 3; ++i)
        S().Press("Tab");
    S().Press("Right");
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForText("Last: dialog 2 name="));

    S().Press("F2");
    ASSERT_TRUE(S().WaitForText("Address"));
    S().Type("c"); // typed into the name field: an edit field takes letters
    for (int i = 0; i < 3; ++i)
        S().Press("Tab");
    S().Type("C"); // on a button the letter is Cancel's hot key
    ASSERT_TRUE(S().WaitForText("Last: dialog 2 name=c "));
}

TEST_F(Demo, EscEndsADialogWithCancel)
{
    Start();
    S().Press("F2");
    ASSERT_TRUE(S().WaitForText("Address"));
    S().Press("Esc");
    ASSERT_TRUE(S().WaitForText("Last: dialog 2"));
}

TEST_F(Demo, MessageBoxAnswers)
{
    Start();
    S().Press("F3");
    ASSERT_TRUE(S().WaitForText("Keep going?"));
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForText("Last: message box 64"));
    S().Press("F3");
    ASSERT_TRUE(S().WaitForText("Keep going?"));
    S().Press("Right");
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForText("Last: message box 128"));
    S().Press("F3");
    ASSERT_TRUE(S().WaitForText("Keep going?"));
    S().Press("Esc");
    ASSERT_TRUE(S().WaitForText("Last: message box 2"));
}

TEST_F(Demo, MenuBarCascadesAndReportsTheChosenValue)
{
    Start();
    S().Press("F9");
    S().Press("Right");
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForText("Run a child"));
    for (int i = 0; i < 2; ++i)
        S().Press("Down"); // the disabled item is skipped
    S().Press("Right");
    ASSERT_TRUE(S().WaitForText("Deep two"));
    S().Press("Down");
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForText("Last: menu command 212"));
    EXPECT_EQ(S().ScreenText().find("Deep two"), std::string::npos) << S().Describe();
}

TEST_F(Demo, MenuHotKeysOpenAndChoose)
{
    Start();
    S().Press("F9");
    S().Type("w");
    ASSERT_TRUE(S().WaitForText("Run a child"));
    S().Type("M");
    ASSERT_TRUE(S().WaitForText("Deep one"));
    S().Type("t");
    ASSERT_TRUE(S().WaitForText("Last: menu command 212"));
}

TEST_F(Demo, EscInACascadeGoesBackOneLevel)
{
    Start();
    S().Press("F9");
    S().Type("w");
    S().Type("m");
    ASSERT_TRUE(S().WaitForText("Deep one"));
    S().Press("Esc");
    ASSERT_TRUE(
        S().WaitUntil([&] { return S().ScreenText().find("Deep one") == std::string::npos; }));
    EXPECT_NE(S().ScreenText().find("Run a child"), std::string::npos) << S().Describe();
}

TEST_F(Demo, WindowListSwitchesWindows)
{
    // Ctrl+Tab reaches a program as itself only through the kitty protocol
    // (or xterm's modifyOtherKeys); elsewhere the terminal sends a plain Tab.
    Start({ .keyboard = Keyboard::Kitty });
    S().Press("F5");
    ASSERT_TRUE(S().WaitForText("Window 1"));
    S().Press("F5");
    ASSERT_TRUE(S().WaitForText("Window 2"));
    S().Press("F12");
    ASSERT_TRUE(S().WaitForText("Screens"));
    ASSERT_TRUE(S().WaitForText("1. Window 1"));
    S().Type("1");
    // Window 1 now lies over the title row of Window 2.
    ASSERT_TRUE(
        S().WaitUntil([&] { return S().ScreenText().find("Window 2") == std::string::npos; },
            "Window 1 in front"));
    // Ctrl+Tab raises the lowest listed window: the full-screen main one,
    // then Window 2.
    S().Press("Ctrl+Tab");
    ASSERT_TRUE(S().WaitUntil(
        [&] { return S().ScreenText().find("Window 1") == std::string::npos; }, "Demo in front"));
    S().Press("Ctrl+Tab");
    ASSERT_TRUE(S().WaitForText("Window 2"));
}

TEST_F(Demo, SwitchingKeysDoNothingWithOneWindowOrUnderADialog)
{
    Start();
    S().Press("Ctrl+Tab");
    S().Press("F3");
    ASSERT_TRUE(S().WaitForText("Keep going?"));
    S().Press("F12"); // the message box blocks switching
    S().Press("Esc");
    ASSERT_TRUE(S().WaitForText("Last: message box 2"));
    EXPECT_EQ(S().ScreenText().find("Screens"), std::string::npos) << S().Describe();
}

TEST_F(Demo, KeyBarFollowsHeldModifiers)
{
    Start({ .cols = 100, .rows = 25, .keyboard = Keyboard::Kitty });
    ASSERT_TRUE(S().WaitForText("1Help"));
    // Bare modifier events exist only once the program has pushed its flags.
    ASSERT_TRUE(S().WaitUntil([&] { return S().KittyFlags() != 0; }, "kitty flags pushed"));
    S().KeyDown("Alt");
    ASSERT_TRUE(S().WaitForText("1ALT1"));
    S().KeyDown("Alt+Shift"); // Shift goes down while Alt is held
    ASSERT_TRUE(S().WaitForText("1AltSft"));
    S().KeyUp("Alt+Shift");
    S().KeyUp("Alt");
    ASSERT_TRUE(S().WaitForText("1Help"));
}

TEST_F(Demo, ResizeLaysTheScreenOutAgain)
{
    Start({ .cols = 80, .rows = 25 });
    S().Resize(60, 20);
    std::string bottom = "╚";
    for (int i = 0; i < 58; ++i)
        bottom += "═";
    ASSERT_TRUE(S().WaitForRow(18, bottom + "╝"));
    EXPECT_EQ(S().Cell(1, 59).text, "╗") << S().Describe();
    ASSERT_TRUE(S().WaitForText("Last: nothing yet"));
    EXPECT_NE(S().Row(19).find("1Help"), std::string::npos) << S().Describe();
}

TEST_F(Demo, ChildProgramGetsTheTerminalAndTheScreenComesBack)
{
    Start();
    S().Press("F6");
    ASSERT_TRUE(S().WaitForText("Last: child 0"));
    EXPECT_TRUE(S().AltScreen());
    EXPECT_NE(S().Row(0).find("File"), std::string::npos) << S().Describe();
    EXPECT_NE(S().Output().find("child program ran"), std::string::npos);
}

TEST_F(Demo, QuitAsksFirst)
{
    Start();
    S().Press("F10");
    ASSERT_TRUE(S().WaitForText("Do you want to quit Vantor?"));
    S().Press("Esc");
    ASSERT_TRUE(
        S().WaitUntil([&] { return S().ScreenText().find("quit Vantor") == std::string::npos; }));
    S().Press("F10");
    ASSERT_TRUE(S().WaitForText("Do you want to quit Vantor?"));
    S().Press("Enter");
    ASSERT_TRUE(S().WaitForExit());
    EXPECT_EQ(S().ExitCode(), 0);
    EXPECT_TRUE(S().TerminalRestored());
}

} // namespace
