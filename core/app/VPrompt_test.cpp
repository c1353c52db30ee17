// The controller's layout, keys and commands on a recording console.
#include "app/PromptTestKit.h"
#include "res/Commands.h"
#include "ui/ControlsTestKit.h"

#include <gtest/gtest.h>

namespace {

// The tests name function keys by their offset from F1: F1 + 1 is F2 here, F1 + 3 is F4, F1 + 8 is
// F9 and F1 + 10 is F11.
constexpr uint8_t kF1 = Key::F1;
constexpr uint8_t kF2 = Key::F1 + 1;

// The default screen is 80 by 25. Row 0 holds the menu bar, rows 1 to 22 hold the panels (1 + 22 =
// 23), row 23 holds the command line and row 24 the key bar. The right panel is active because it
// takes the focus last when the panels are created.
TEST_F(PromptTest, StartsWithTwoPanelsUnderTheMenuBarAndTheRightOneActive)
{
    Run([&] {
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 40, 22));
        EXPECT_EQ(RectOf(prompt.RightPanel()), VRec(40, 1, 40, 22));
        EXPECT_EQ(RectOf(&prompt), VRec(0, 23, 80, 1));
        EXPECT_EQ(prompt.ActivePanel(), prompt.RightPanel());
        EXPECT_TRUE(Shown(prompt.LeftPanel()) && Shown(prompt.RightPanel()));
        EXPECT_EQ(VDesktop::GetFocus(), &prompt);
        // The prompt path is the directory the fixture starts the program in. Row 23 begins with
        // that path and then ">". The extra 6 columns are the 5 characters of "/work" and the
        // arrow.
        EXPECT_EQ(std::string(prompt.PromptPath()), Dir() + "/work");
        EXPECT_NE(Row(0).find("Left"), std::string::npos);
        EXPECT_EQ(Row(23).substr(0, Dir().size() + 6), Dir() + "/work>");
    });
}

// A panel lists the directory it was left in; when that has gone (the
// message about it closed), the directory the program started in.
TEST_F(PromptTest, PanelsStartInTheirStoredDirectoriesOrWhereTheProgramStarted)
{
    // The file lives in work/sub. This leaves "sub" as the only entry in work itself, which the
    // right panel's expected listing depends on.
    WriteFile("work/sub/inside.txt");
    {
        OpenSection panels("Panels");
        CfgSetSz(panels, "LeftPanelDir", (Dir() + "/work/sub").c_str());
        CfgSetSz(panels, "RightPanelDir", (Dir() + "/gone").c_str());
    }
    // The key is queued before Run. It is read by the message that waits because the right panel's
    // stored directory cannot be entered.
    Key(Key::Esc);
    Run([&] {
        auto names = [](const VFilePanel* panel) {
            std::vector<std::string> listed;
            for (int i = 0; i < panel->ListedCount(); ++i)
                listed.emplace_back(panel->Listing()[i].NameText());
            return listed;
        };
        EXPECT_EQ(std::string(prompt.LeftPanel()->GetDirectory()), Dir() + "/work/sub");
        // Each listing starts with ".." before the directory's own entries.
        EXPECT_EQ(names(prompt.LeftPanel()), (std::vector<std::string> { "..", "inside.txt" }));
        EXPECT_EQ(std::string(prompt.RightPanel()->GetDirectory()), Dir() + "/work");
        EXPECT_EQ(names(prompt.RightPanel()), (std::vector<std::string> { "..", "sub" }));
    });
}

// The stored widths add up to 30 + 40 = 70, not 80, so each panel is reset to 40 columns. A height
// of 200 cannot fit, so the panels reach down to the command line. With the key bar off, that line
// is row 24 and the panels get rows 1 to 23.
TEST_F(PromptTest, StoredWidthsThatDoNotFillTheScreenAreReset)
{
    {
        OpenSection panels("Panels");
        CfgSetDw(panels, "LeftPanelWidth", 30);
        CfgSetDw(panels, "RightPanelWidth", 40);
        CfgSetDw(panels, "PanelsHeight", 200);
        OpenSection interface("Interface");
        CfgSetDw(interface, "ShowKeyBar", 0);
    }
    Run([&] {
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 40, 23));
        EXPECT_EQ(RectOf(prompt.RightPanel()), VRec(40, 1, 40, 23));
        EXPECT_EQ(RectOf(&prompt), VRec(0, 24, 80, 1));
    });
}

// Settings written into the sections before Run are the ones the program loads at start.
TEST_F(PromptTest, WithoutAMenuBarThePanelsStartAtTheTopAndF9CallsTheBar)
{
    {
        OpenSection interface("Interface");
        CfgSetDw(interface, "ShowMenu", 0);
    }
    Run([&] {
        // With no menu bar the panels begin at row 0. They still end above the command line on row
        // 23, so they are 23 rows tall.
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 0, 40, 23));
        EXPECT_FALSE(Shown(prompt.MenuBar()));
        // F9 opens the hidden bar and gives it the focus. Closing it hides it again and hands the
        // focus back to the command line.
        Press(Key::F1 + 8);
        EXPECT_TRUE(Shown(prompt.MenuBar()));
        EXPECT_EQ(VDesktop::GetFocus(), prompt.MenuBar());
        prompt.OnCommand(1051);
        EXPECT_FALSE(Shown(prompt.MenuBar()));
        EXPECT_EQ(VDesktop::GetFocus(), &prompt);
    });
}

// Ctrl+Left moves the border one column per press. It stops once the left panel is 2 columns wide,
// which leaves 78 for the right one.
TEST_F(PromptTest, TheBorderStopsWhenAPanelIsTwoColumnsWide)
{
    for (int i = 0; i < 50; ++i)
        Ctrl(Key::Left);
    Run([&] {
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 2, 22));
        EXPECT_EQ(RectOf(prompt.RightPanel()), VRec(2, 1, 78, 22));
    });
    // Each Run starts the program again from the stored settings. The 100 presses therefore begin
    // from the 2 and 78 split, and stop with the right panel 2 columns wide.
    for (int i = 0; i < 100; ++i)
        Ctrl(Key::Right);
    Run([&] {
        // The stored layout came back first.
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 78, 22));
        EXPECT_EQ(RectOf(prompt.RightPanel()), VRec(78, 1, 2, 22));
    });
}

// Ctrl+Up takes one row from the panels per press and stops at 5 rows. Two presses of Ctrl+Down
// then give 5 + 2 = 7.
TEST_F(PromptTest, PanelsGrowDownToTheCommandLineAndShrinkToFiveRows)
{
    for (int i = 0; i < 30; ++i)
        Ctrl(Key::Up);
    Run([&] {
        EXPECT_EQ(RectOf(prompt.LeftPanel()).h, 5);
        EXPECT_EQ(RectOf(prompt.RightPanel()).h, 5);
    });
    Ctrl(Key::Down);
    Ctrl(Key::Down);
    Run([&] { EXPECT_EQ(RectOf(prompt.RightPanel()).h, 7); });
    // Ctrl+Down stops once a panel's bottom edge reaches the command line's row.
    for (int i = 0; i < 30; ++i)
        Ctrl(Key::Down);
    Run([&] { EXPECT_EQ(RectOf(prompt.RightPanel()).Bottom(), RectOf(&prompt).y); });
}

TEST_F(PromptTest, CtrlF1AndCtrlF2ShowAndHideOnePanel)
{
    Run([&] {
        VFilePanel* left = prompt.LeftPanel();
        VFilePanel* right = prompt.RightPanel();
        // Hiding the inactive left panel leaves the right one active.
        Press(kF1, KeyEvent::kLeftCtrl);
        EXPECT_FALSE(Shown(left));
        EXPECT_EQ(prompt.ActivePanel(), right);
        // With both hidden, the one shown again takes the focus.
        Press(kF2, KeyEvent::kLeftCtrl);
        Press(kF1, KeyEvent::kLeftCtrl);
        EXPECT_TRUE(Shown(left));
        EXPECT_FALSE(Shown(right));
        EXPECT_EQ(prompt.ActivePanel(), left);
        // With the other one shown, it only appears.
        Press(kF2, KeyEvent::kLeftCtrl);
        EXPECT_TRUE(Shown(right));
        EXPECT_EQ(prompt.ActivePanel(), left);
        // Hiding the active panel hands the activity to the other one.
        Press(kF1, KeyEvent::kLeftCtrl);
        EXPECT_EQ(prompt.ActivePanel(), right);
    });
}

TEST_F(PromptTest, CtrlPShowsAndHidesThePartner)
{
    Run([&] {
        // Ctrl+P acts on the active panel's partner. While the right panel is active, that partner
        // is the left one.
        Press('p', KeyEvent::kLeftCtrl);
        EXPECT_FALSE(Shown(prompt.LeftPanel()));
        EXPECT_EQ(prompt.ActivePanel(), prompt.RightPanel());
        Press('p', KeyEvent::kLeftCtrl);
        EXPECT_TRUE(Shown(prompt.LeftPanel()));
        // With the active panel hidden, its partner becomes active.
        Press(kF2, KeyEvent::kLeftCtrl);
        Press('p', KeyEvent::kLeftCtrl);
        EXPECT_EQ(prompt.ActivePanel(), prompt.LeftPanel());
    });
}

TEST_F(PromptTest, PanelsOffAndOnBringBackWhatWasShown)
{
    Run([&] {
        // Ctrl+O hides both panels and remembers what was shown. The left panel was already hidden
        // by Ctrl+F1, so a second Ctrl+O brings back only the right one.
        Press(kF1, KeyEvent::kLeftCtrl);
        Press('o', KeyEvent::kLeftCtrl);
        EXPECT_FALSE(Shown(prompt.LeftPanel()));
        EXPECT_FALSE(Shown(prompt.RightPanel()));
        Press('o', KeyEvent::kLeftCtrl);
        EXPECT_FALSE(Shown(prompt.LeftPanel()));
        EXPECT_TRUE(Shown(prompt.RightPanel()));
    });
}

TEST_F(PromptTest, PanelsHiddenByTheirSettingsAreBothShownByPanelsOn)
{
    {
        OpenSection panels("Panels");
        CfgSetDw(panels, "LeftPanelShow", 0);
        CfgSetDw(panels, "RightPanelShow", 0);
    }
    // Panels hidden by the stored settings, rather than by Ctrl+O, are all shown by Ctrl+O.
    Ctrl('o');
    Run([&] {
        EXPECT_TRUE(Shown(prompt.LeftPanel()));
        EXPECT_TRUE(Shown(prompt.RightPanel()));
    });
}

TEST_F(PromptTest, SwappedPanelsKeepTheActiveOneActiveOnTheOtherSide)
{
    // After Ctrl+U the formerly right, active panel sits at x 0, and LeftPanel returns it. The
    // swap also shows the panel that Ctrl+F1 had hidden.
    Key(kF1, KeyEvent::kLeftCtrl);
    Ctrl('u');
    Run([&] {
        VFilePanel* left = prompt.LeftPanel();
        VFilePanel* right = prompt.RightPanel();
        EXPECT_EQ(prompt.ActivePanel(), left);
        EXPECT_EQ(RectOf(left).x, 0);
        EXPECT_TRUE(Shown(left) && Shown(right));
    });
}

TEST_F(PromptTest, TabMakesThePartnerActive)
{
    // Tab changes only which panel is active. The keyboard focus stays on the command line.
    Key(Key::Tab);
    Run([&] {
        EXPECT_EQ(prompt.ActivePanel(), prompt.LeftPanel());
        EXPECT_EQ(VDesktop::GetFocus(), &prompt);
    });
}

// Side commands go to the panel at x 0 or the other one, whichever is active.
TEST_F(PromptTest, SideCommandsReachThePanelOfTheirSide)
{
    Run([&] {
        VFilePanel* left = prompt.LeftPanel();
        VFilePanel* right = prompt.RightPanel();
        // The right panel is active here. The expectations name the side that each code reaches.
        prompt.OnCommand(1040);
        EXPECT_EQ(left->SortMode(), 0);
        prompt.OnCommand(1036);
        EXPECT_EQ(right->SortMode(), 6);
        prompt.OnCommand(1120);
        EXPECT_EQ(left->ViewModeIndex(), 0);
        prompt.OnCommand(1113);
        EXPECT_EQ(right->ViewModeIndex(), 3);
        prompt.OnCommand(1108);
        EXPECT_TRUE(left->Reversed());
        EXPECT_FALSE(right->Reversed());
        prompt.OnCommand(1107);
        EXPECT_TRUE(right->Reversed());
        // Forwarded as they are to the active panel.
        EXPECT_EQ(prompt.ActivePanel(), right);
        prompt.OnCommand(1054);
    });
}

TEST_F(PromptTest, APanelsSortKeysComeBackToItsOwnSide)
{
    Run([&] {
        // Ctrl+F4 is handled by the active right panel. The panel sends the command to its owner,
        // the prompt, which applies it to the sender's side. Ctrl+F5 after Tab therefore changes
        // only the left panel.
        Press(Key::F1 + 3, KeyEvent::kLeftCtrl);
        EXPECT_EQ(prompt.RightPanel()->SortMode(), 2);
        Press(Key::Tab);
        Press(Key::F1 + 4, KeyEvent::kLeftCtrl);
        EXPECT_EQ(prompt.LeftPanel()->SortMode(), 3);
        EXPECT_EQ(prompt.RightPanel()->SortMode(), 2);
    });
}

TEST_F(PromptTest, HistoryStepsThroughTheCommandsRun)
{
    // The third line repeats the first and is not stored a second time.
    for (const char* line : { "true one", "true two", "true one" }) {
        Type(line);
        Enter();
    }
    // Ctrl+E recalls the most recent line, "true one". It puts the cursor at the end of the 8
    // characters.
    Ctrl('e');
    Run([&] {
        EXPECT_EQ(
            prompt.History().Entries(), (std::vector<std::string> { "true one", "true two" }));
        EXPECT_STREQ(prompt.GetText(), "true one");
        EXPECT_EQ(prompt.GetCursorIndex(), 8);
    });
}

TEST_F(PromptTest, CtrlXStepsForwardOnlyWithTheLeftCtrlKey)
{
    {
        // The history section holds a count under numHistory and one line per index key, "0", "1"
        // and so on.
        OpenSection history("History");
        CfgSetDw(history, "numHistory", 2);
        CfgSetSz(history, "0", "first");
        CfgSetSz(history, "1", "second");
    }
    // The left Ctrl key with X steps forward through the history. The same letter with the right
    // Ctrl key leaves the line empty.
    Ctrl('x');
    Run([&] { EXPECT_STREQ(prompt.GetText(), "second"); });
    Key('x', KeyEvent::kRightCtrl);
    Run([&] { EXPECT_STREQ(prompt.GetText(), ""); });
}

TEST_F(PromptTest, UpAndDownBrowseTheHistoryWhileThePanelsAreHidden)
{
    {
        OpenSection history("History");
        CfgSetDw(history, "numHistory", 2);
        CfgSetSz(history, "0", "first");
        CfgSetSz(history, "1", "second");
    }
    // With both panels hidden by Ctrl+O, Up recalls history lines. Two presses go back past
    // "second" to "first".
    Ctrl('o');
    Key(Key::Up);
    Key(Key::Up);
    Run([&] { EXPECT_STREQ(prompt.GetText(), "first"); });
}

TEST_F(PromptTest, EscClearsTheLineAndWithEscSwitchTogglesThePanels)
{
    // The first Esc clears "abc". The second one, on an empty line, leaves the panels alone while
    // EscSwitch is off.
    Type("abc");
    Key(Key::Esc);
    Key(Key::Esc);
    Run([&] {
        EXPECT_STREQ(prompt.GetText(), "");
        EXPECT_TRUE(Shown(prompt.RightPanel()));
    });
    {
        OpenSection interface("Interface");
        CfgSetDw(interface, "EscSwitch", 1);
    }
    // With EscSwitch stored as 1, the next Run turns Esc on an empty line into the panels toggle.
    Key(Key::Esc);
    Run([&] { EXPECT_FALSE(Shown(prompt.RightPanel())); });
}

TEST_F(PromptTest, CtrlSAndCtrlDMoveTheCursor)
{
    // After typing, the cursor stands at 4. Two presses of Ctrl+S move it to 2 and Ctrl+D moves it
    // to 3.
    Type("abcd");
    Ctrl('s');
    Ctrl('s');
    Ctrl('d');
    Run([&] { EXPECT_EQ(prompt.GetCursorIndex(), 3); });
}

TEST_F(PromptTest, CtrlBracketsInsertAPanelsDirectoryQuotedForTheShell)
{
    std::filesystem::create_directories(Dir() + "/work/my dir");
    Type("ls ");
    Ctrl(Key::LeftBracket);
    // The second callable puts the left panel in "my dir" before the queued Ctrl+[ is handled. The
    // inserted text then names that directory with a trailing slash inside the quotes, and the
    // cursor ends after it.
    Run(
        [&] {
            std::string expected = "ls '" + Dir() + "/work/my dir/'";
            EXPECT_EQ(std::string(prompt.GetText()), expected);
            EXPECT_EQ(prompt.GetCursorIndex(), static_cast<int>(expected.size()));
        },
        [&] { prompt.LeftPanel()->ChangeDir((Dir() + "/work/my dir").c_str(), 0); });
}

TEST_F(PromptTest, CdAndChdirChangeTheActivePanel)
{
    // "sub" is relative, so it is resolved from the active right panel's directory. The command
    // line's path follows the panel, and the line goes into the history like any other.
    Type("cd sub");
    Enter();
    Run([&] {
        EXPECT_EQ(std::string(prompt.RightPanel()->GetDirectory()), Dir() + "/work/sub");
        EXPECT_EQ(std::string(prompt.PromptPath()), Dir() + "/work/sub");
        EXPECT_STREQ(prompt.GetText(), "");
        EXPECT_EQ(prompt.History().Entries().back(), "cd sub");
    });
    // The command word is matched without regard to case. ".." is passed on as it is.
    Type("CHDIR ..");
    Enter();
    Run([&] { EXPECT_EQ(std::string(prompt.RightPanel()->GetDirectory()), Dir() + "/work"); });
    // A bare "cd" leads to HOME when it is set and not empty.
    setenv("HOME", (Dir() + "/work/sub").c_str(), 1);
    Type("cd");
    Enter();
    Run([&] { EXPECT_EQ(std::string(prompt.RightPanel()->GetDirectory()), Dir() + "/work/sub"); });
}

TEST_F(PromptTest, AFailedDirectoryChangeClearsTheLineAndKeepsThePanel)
{
    // A "cd" line whose change fails still clears the command line. The panel keeps its directory.
    Type("cd nowhere");
    Enter();
    Run([&] {
        EXPECT_EQ(std::string(prompt.RightPanel()->GetDirectory()), Dir() + "/work");
        EXPECT_STREQ(prompt.GetText(), "");
    });
}

TEST_F(PromptTest, PercentSequencesExpandToTheCursorsFileQuoted)
{
    WriteFile("work/a b.txt");
    // %f becomes the quoted name under the cursor, %F its quoted full path and %% a single "%". An
    // unknown sequence such as %x is left as typed.
    Type("echo %f %F %% %x > out.txt");
    // Below "..", the directory "sub", then the file.
    Key(Key::Down);
    Key(Key::Down);
    Enter();
    // The shell removes the quotes, so the file receives the plain names. The history keeps the
    // expanded line with its quotes.
    Run([&] {
        std::ifstream in(Dir() + "/work/out.txt");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "a b.txt " + Dir() + "/work/a b.txt % %x");
        EXPECT_EQ(prompt.History().Entries().back(),
            "echo 'a b.txt' '" + Dir() + "/work/a b.txt' % %x > out.txt");
    });
}

TEST_F(PromptTest, ALongPromptPathLeavesTheArrowInTheMiddle)
{
    // 60 extra characters make the path longer than the half of the 80-column line that it may
    // take.
    std::string deep = Dir() + "/work/sub/" + std::string(60, 'd');
    std::filesystem::create_directories(deep);
    Run([&] {}, [&] { prompt.RightPanel()->ChangeDir(deep.c_str(), 0); });
    Run([&] {
        std::string row = Row(23);
        // The shortened path keeps the first 3 characters of Dir and then "... " (7 columns). It
        // then shows the path's last 33 characters, so the arrow lands at column 7 + 33 = 40, the
        // middle of the row.
        EXPECT_EQ(row.substr(0, 7), Dir().substr(0, 3) + "... ");
        EXPECT_EQ(row.substr(7, 34), deep.substr(deep.size() - 33) + ">");
    });
}

TEST_F(PromptTest, SettingsAreStoredAtTheEndAndTheDiskMenuPositionsAlways)
{
    {
        OpenSection main("Main");
        // With SaveSetup at 0, the panel widths are not stored when the program ends. The disk
        // menu positions are stored either way.
        CfgSetDw(main, "SaveSetup", 0);
    }
    Ctrl(Key::Left);
    Run([&] {});
    EXPECT_EQ(Stored("Main", "SaveSetup"), 0);
    EXPECT_EQ(Stored("Panels", "LDiskMenuPos"), 0);
    EXPECT_EQ(Stored("Panels", "LeftPanelWidth"), -12345);

    {
        OpenSection main("Main");
        CfgSetDw(main, "SaveSetup", 1);
    }
    // One Ctrl+Left turns 40 and 40 into 39 and 41. Running "true" leaves one history line. These
    // values, the 80-column width and the capture switch are all stored at the end.
    Ctrl(Key::Left);
    Type("true");
    Enter();
    Run([&] {});
    EXPECT_EQ(Stored("Panels", "LeftPanelWidth"), 39);
    EXPECT_EQ(Stored("Panels", "RightPanelWidth"), 41);
    EXPECT_EQ(Stored("History", "numHistory"), 1);
    EXPECT_EQ(Stored("Main", "Xsize"), 80);
    EXPECT_EQ(Stored("Interface", "CaptureOutput"), 1);
}

TEST_F(PromptTest, TheDiskMenusRememberTheirOwnPositions)
{
    // Module 0's items come first when it has a disk menu; the test
    // plug-in's two items are the last two.
    Key(kF1, KeyEvent::kLeftAlt);
    Key(Key::End);
    Enter();
    Run([&] {
        EXPECT_EQ(std::string(prompt.LeftPanel()->GetDirectory()), "/menu-module");
        EXPECT_EQ(std::string(getenv("VANTOR_TEST_OPENED")), "9:0 ");
    });
    EXPECT_GE(Stored("Panels", "LDiskMenuPos"), 1);
    EXPECT_EQ(Stored("Panels", "RDiskMenuPos"), 0);
}

// A disk menu wider than its panel is moved back inside the screen.
TEST_F(PromptTest, AWideDiskMenuStaysOnTheScreen)
{
    // onWait looks at the screen while the program waits for input. It records whether the long
    // item of the right panel's disk menu is shown whole, and then closes the menu with Esc.
    Key(kF2, KeyEvent::kLeftAlt);
    bool whole = false;
    bool shown = false;
    console.onWait = [&] {
        std::string text = console.Text();
        if (shown || text.find("B test drive") == std::string::npos)
            return;
        shown = true;
        whole = text.find("path runs long: end") != std::string::npos;
        Key(Key::Esc);
    };
    Run([] {});
    EXPECT_TRUE(shown);
    EXPECT_TRUE(whole);
}

TEST_F(PromptTest, PluginCommandsOpenInTheActivePanel)
{
    // F11 opens the plug-in commands. The item chosen opens in the right panel, which stays
    // active.
    Key(Key::F1 + 10);
    Key(Key::End);
    Enter();
    Run([&] {
        EXPECT_EQ(std::string(prompt.RightPanel()->GetDirectory()), "/menu-module");
        EXPECT_EQ(std::string(getenv("VANTOR_TEST_OPENED")), "3:64 ");
        EXPECT_EQ(prompt.ActivePanel(), prompt.RightPanel());
    });
}

TEST_F(PromptTest, TheHistoryMenuPutsTheChosenLineOnTheCommandLine)
{
    {
        OpenSection history("History");
        CfgSetDw(history, "numHistory", 3);
        CfgSetSz(history, "0", "cd ~/src");
        CfgSetSz(history, "1", "make");
        CfgSetSz(history, "2", "make test");
    }
    // Alt+F8 opens the history menu, and Home picks its first line. Choosing a line only places it
    // on the command line and adds no history entry.
    Key(Key::F1 + 7, KeyEvent::kLeftAlt);
    Key(Key::Home);
    Enter();
    Run([&] {
        EXPECT_STREQ(prompt.GetText(), "cd ~/src");
        EXPECT_EQ(prompt.History().Entries().size(), 3u);
    });
}

TEST_F(PromptTest, F2OpensTheUserMenuAndEscClosesIt)
{
    bool shown = false;
    // Press runs inside Run, so onWait sees the menu drawn and queues Esc. Once the menu closes,
    // its title is gone from the screen.
    console.onWait = [&] {
        if (!shown && console.Text().find("User menu") != std::string::npos) {
            shown = true;
            Key(Key::Esc);
        }
    };
    Run([&] {
        console.idleLeft = 1000;
        Press(kF2);
        EXPECT_TRUE(shown);
        EXPECT_EQ(console.Text().find("User menu"), std::string::npos);
    });
}

// Every command of a part still to come says so, from the menu bar or a
// key; none is passed on to silently do nothing.
TEST_F(PromptTest, EveryLaterCommandSaysItIsNotAvailable)
{
    std::vector<int> codes;
    // Each range of the table whose route is Later contributes its first and last code.
    for (const CommandRange& range : kCommandTable) {
        if (range.route == CommandRoute::Later)
            codes.insert(codes.end(), { range.first, range.last });
    }
    bool told = false;
    console.onWait = [&] {
        if (!told && console.Text().find("not available yet") != std::string::npos) {
            told = true;
            Key(Key::Esc);
        }
    };
    Run([&] {
        for (int code : codes) {
            // told is reset before each code, so every code must bring up its own message.
            told = false;
            console.idleLeft = 1000;
            prompt.OnCommand(code);
            EXPECT_TRUE(told) << code;
        }
    });
}

// With the left panel active, the right panel's commands go to its partner
// and the left panel's stay with it.
TEST_F(PromptTest, SideCommandsFollowTheSidesWhenTheLeftPanelIsActive)
{
    Key(Key::Tab);
    Run([&] {
        VFilePanel* left = prompt.LeftPanel();
        VFilePanel* right = prompt.RightPanel();
        ASSERT_EQ(prompt.ActivePanel(), left);
        // With the left panel active, the expectations show which side each code reaches.
        prompt.OnCommand(1107);
        EXPECT_TRUE(right->Reversed());
        EXPECT_FALSE(left->Reversed());
        prompt.OnCommand(1033);
        EXPECT_EQ(right->SortMode(), 3);
        prompt.OnCommand(1045);
        EXPECT_EQ(left->SortMode(), 5);
        prompt.OnCommand(1110);
        EXPECT_EQ(right->ViewModeIndex(), 0);
        // 1050 and 1051 read the side's directory again.
        WriteFile("work/new-file");
        // After the new file is written, only a reread lists it. The right panel grows from 2 to 3
        // rows while the left one keeps 2 until 1050.
        prompt.OnCommand(1051);
        EXPECT_EQ(right->RowCount(), 3);
        EXPECT_EQ(left->RowCount(), 2);
        prompt.OnCommand(1050);
        EXPECT_EQ(left->RowCount(), 3);
    });
}

TEST_F(PromptTest, AResizedScreenKeepsThePanelsProportions)
{
    // Two presses give a 38 and 42 split on 80 columns.
    Ctrl(Key::Left);
    Ctrl(Key::Left);
    bool resized = false;
    console.onWait = [&] {
        // At 160 by 50 the split keeps its share: 38 × 2 = 76 and 84. Removing the menu bar,
        // command line and key bar from 50 rows leaves 47 for the panels, and the command line
        // sits at row 48.
        if (!resized)
            console.ResizeTo(160, 50);
        resized = true;
    };
    Run([&] {
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 76, 47));
        EXPECT_EQ(RectOf(prompt.RightPanel()), VRec(76, 1, 84, 47));
        EXPECT_EQ(RectOf(&prompt), VRec(0, 48, 160, 1));
    });
}

// The layout the user chose survives a screen too small for it: both the
// split and the height come back when the screen grows again.
TEST_F(PromptTest, AScreenMadeSmallAndLargeAgainGetsItsLayoutBack)
{
    // The split becomes 38 and 42, and the panels become 22 − 12 = 10 rows tall.
    Ctrl(Key::Left);
    Ctrl(Key::Left);
    for (int i = 0; i < 12; ++i)
        Ctrl(Key::Up);
    int waits = 0;
    console.onWait = [&] {
        // The 10 by 8 screen cannot hold that layout. Growing back to 80 by 25 must restore the
        // split and the height from the layout kept aside, not from the squeezed one.
        if (waits == 0)
            console.ResizeTo(10, 8);
        else if (waits == 1)
            console.ResizeTo(80, 25);
        ++waits;
    };
    Run([&] {
        EXPECT_GE(waits, 2);
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 38, 10));
        EXPECT_EQ(RectOf(prompt.RightPanel()), VRec(38, 1, 42, 10));
    });
}

// Switching the key bar off keeps short panels as tall as they were and
// moves the command line down to the last row.
TEST_F(PromptTest, SwitchedBarsMoveTheCommandLineAndKeepShortPanels)
{
    // The panels shrink to 10 rows, short of the command line.
    for (int i = 0; i < 12; ++i)
        Ctrl(Key::Up);
    // Options, Interface, the third box (the key bar), OK.
    Key(Key::F1 + 8);
    // "o" opens the Options menu and "i" its Interface item. The two Down presses reach the third
    // box, and the space toggles it.
    Type("oi");
    Key(Key::Down);
    Key(Key::Down);
    Type(" ");
    Enter();
    Run([&] {
        EXPECT_EQ(RectOf(prompt.LeftPanel()), VRec(0, 1, 40, 10));
        EXPECT_EQ(RectOf(&prompt), VRec(0, 24, 80, 1));
        // While the program runs, the stored value is still the one that was there before. It
        // becomes 0 only once the program ends and stores its settings.
        EXPECT_EQ(Stored("Interface", "ShowKeyBar"), -12345);
    });
    EXPECT_EQ(Stored("Interface", "ShowKeyBar"), 0);
}

// The command line shows its text as every edit field does: a control
// character as its picture, a wide character whole, the marked characters
// in the command line's own marked colour while it has the focus.
TEST_F(PromptTest, TheCommandLineShowsItsTextAsEditFieldsDo)
{
    struct Case {
        const char* text;
        int selStart;
        int selEnd;
        const char* shown;
        // selStart and selEnd pick the marked text. A start of −1 marks nothing, an end of −1
        // marks up to the end, and a wide character that is marked colours both of its cells.
        const char* marks; // m: marked colour, p: the line's colour
    };
    // clang-format off
    const Case cases[] = {
        { "a\x01" "b\x1B" "c", 1, 2, "a\u263Ab\u2190c", "pmmpp" },
        { "tab\there", -1, 0, "tab\u25CBhere", "pppppppp" },
        { "x\x7Fy", 0, -1, "x\u2302y", "mmm" },
        { "\xE4\xB8\xAD!", 0, 0, "\u4E2D!", "mmp" },
    };
    // clang-format on
    Run([&] {
        const uint8_t* palette = ColGetPalette();
        // The path is Dir() followed by "/work", which is Dir().size() + 5 columns, so the arrow
        // stands at that column. The text starts one column after it.
        int arrow = static_cast<int>(Dir().size() + 5);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            prompt.SetPromptText(c.text);
            prompt.SetSelection(c.selStart, c.selEnd);
            std::string shown = c.shown;
            // The count of cells comes from the marks, not from the text. A wide character takes
            // two cells, so the last case uses 3 cells.
            int cells = static_cast<int>(std::string_view(c.marks).size());
            EXPECT_EQ(uitest::CellText(console, arrow + 1, 23, cells), shown);
            for (int i = 0; i < cells; ++i) {
                uint8_t wanted = palette[c.marks[i] == 'm' ? kPalPromptMarked : kPalPrompt];
                EXPECT_EQ(console.At(arrow + 1 + i, 23).attr, wanted) << "cell " << i;
            }
        }
        // With the menu bar open the command line is not focused: no marks.
        prompt.SetPromptText("abc");
        prompt.SetSelection(0, -1);
        // With the menu bar focused, the command line draws its whole text in its plain colour,
        // even though the selection is still set.
        prompt.MenuBar()->SetFocus(1);
        EXPECT_EQ(console.At(arrow + 1, 23).attr, palette[kPalPrompt]);
    });
}

} // namespace
