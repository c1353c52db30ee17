// The desktop and its event loop: key routing, window switching, closing,
// the screen saver, handing the terminal over and following its size.
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"
#include "ui/VClock.h"
#include "ui/VMenu.h"
#include "vantor/VMsgBox.h"

#include <gtest/gtest.h>

namespace {

using uitest::KeyValue;
using uitest::RecordingConsole;
using uitest::RunDesktop;
using uitest::RunLoop;
using uitest::TestWindow;
using Journal = std::vector<std::string>;

// Taken as eleven codes past F1.
constexpr uint8_t kF12 = Key::F1 + 11;

// Three listed windows A, B and C (C on top), a key bar and a script of
// keys; the loop runs until the script is done. What the windows saw is
// taken when the loop has ended, before the desktop closes them.
class LoopTest : public ::testing::Test {
protected:
    // Clears hooks and settings that an earlier test may have set. s_current lets the static
    // AtEnd, passed as a plain function pointer that cannot capture, reach this fixture.
    void SetUp() override
    {
        desktop::Hooks() = {};
        desktop::Settings() = {};
        desktop::Hooks().keyBar = &keyBar;
        s_current = this;
    }

    // A, B and C are focused in turn, so C ends focused. `before` runs after that, and the journal
    // is cleared last, so only what the scripted keys cause is recorded. extraFlags applies to C
    // only.
    void RunKeys(uint32_t extraFlags = 0, std::function<void()> before = nullptr)
    {
        RunLoop(
            [&, extraFlags, before] {
                keyBar.Create("keys", VRec(-1, 3, 11, 1), nullptr, VWnd::kVisible, 0);
                a.Create("A", VRec(0, 0, 10, 3), nullptr, VWnd::kVisible | VWnd::kListed, 0);
                b.Create("B", VRec(0, 0, 10, 3), nullptr, VWnd::kVisible | VWnd::kListed, 0);
                c.Create("C", VRec(0, 0, 10, 3), nullptr,
                    VWnd::kVisible | VWnd::kListed | extraFlags, 0);
                a.SetFocus(1);
                b.SetFocus(1);
                c.SetFocus(1);
                if (before)
                    before();
                journal.clear();
            },
            &AtEnd);
    }

    // Returning 0 lets the close go on; the QuitTest End shows that a non-zero result refuses.
    static int AtEnd()
    {
        s_current->seen = s_current->journal;
        VWnd* focus = VDesktop::GetFocus();
        s_current->focused = focus ? focus->GetText() : "";
        return 0;
    }

    static inline LoopTest* s_current;
    RecordingConsole console { 10, 4 };
    Journal journal;
    Journal seen;
    std::string focused;
    // The key bar has no journal, so focus changes on it are not recorded. The second argument is
    // the character a window shows, as the DesktopTest pictures read.
    TestWindow keyBar { nullptr, U'k' };
    TestWindow a { &journal, U'a' };
    TestWindow b { &journal, U'b' };
    TestWindow c { &journal, U'c' };
};

// Starting from C, the four presses go C to A, A to B, B to C and C to A. Each switch records the
// window gaining focus ("+") before the one losing it ("-").
TEST_F(LoopTest, CtrlTabCyclesThroughTheListedWindows)
{
    for (int i = 0; i < 4; ++i)
        console.Key(KeyValue(Key::Tab, KeyEvent::kLeftCtrl));
    RunKeys();
    EXPECT_EQ(focused, "A");
    EXPECT_EQ(seen, (Journal { "+A", "-C", "+B", "-A", "+C", "-B", "+A", "-C" }));
}

// Right Ctrl is used here. With only C listed the focus stays put, and the key is not passed to C
// either.
TEST_F(LoopTest, CtrlTabWithOneListedWindowDoesNothing)
{
    console.Key(KeyValue(Key::Tab, KeyEvent::kRightCtrl));
    RunKeys(0, [&] {
        a.SetFlags(a.GetFlags() & ~VWnd::kListed);
        b.SetFlags(b.GetFlags() & ~VWnd::kListed);
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(focused, "C");
    EXPECT_TRUE(c.keys.empty());
}

// kNoSwitch on the focused C blocks both Ctrl+Tab and F12: the list hook is never called and C
// gets neither key. s_lists is static because the hook cannot capture.
TEST_F(LoopTest, SwitchingKeysDoNothingUnderANoSwitchWindow)
{
    int lists = 0;
    static int* s_lists;
    s_lists = &lists;
    desktop::Hooks().chooseWindow = [](VWnd* const*, int) {
        ++*s_lists;
        return 0;
    };
    console.Key(KeyValue(Key::Tab, KeyEvent::kLeftCtrl));
    console.Key(KeyValue(kF12));
    RunKeys(VWnd::kNoSwitch);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(lists, 0);
    EXPECT_TRUE(c.keys.empty());
}

// The hook picks position 1, B. The list follows creation order even though C is on top.
TEST_F(LoopTest, F12ListsTheWindowsInCreationOrderAndFocusesTheChoice)
{
    static std::vector<std::string> s_listed;
    s_listed.clear();
    desktop::Hooks().chooseWindow = [](VWnd* const* windows, int count) {
        for (int i = 0; i < count; ++i)
            s_listed.push_back(windows[i]->GetText());
        return 1;
    };
    console.Key(KeyValue(kF12));
    RunKeys();
    EXPECT_EQ(s_listed, (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ(focused, "B");
    EXPECT_TRUE(c.keys.empty());
}

// Shift+F12 skips the list and reaches C with its modifier intact.
TEST_F(LoopTest, F12WithAModifierGoesToTheFocusedWindow)
{
    desktop::Hooks().chooseWindow = [](VWnd* const*, int) {
        ADD_FAILURE() << "no list with Shift held";
        return -1;
    };
    console.Key(KeyValue(kF12, KeyEvent::kShift));
    RunKeys();
    ASSERT_EQ(c.keys.size(), 1u);
    EXPECT_EQ(c.keys[0], KeyValue(kF12, KeyEvent::kShift));
}

// Alt down, then Alt up (kDown cleared), then 'x'. setModifiers hears only the two Alt events,
// while C receives all three.
TEST_F(LoopTest, ModifierKeysReachTheKeyBarAndTheFocusedWindow)
{
    static std::vector<uint32_t> s_modifiers;
    s_modifiers.clear();
    desktop::Hooks().setModifiers = [](KeyEvent event) { s_modifiers.push_back(event.value); };
    console.Key(KeyValue(Key::Alt, KeyEvent::kLeftAlt));
    console.Key(KeyValue(Key::Alt) & ~KeyEvent::kDown);
    console.Key(KeyValue('x', 0, 'x'));
    RunKeys();
    EXPECT_EQ(s_modifiers.size(), 2u);
    EXPECT_EQ(c.keys.size(), 3u);
}

// Which of A, B or C ends up with the key depends on their order, so any of them will do.
TEST_F(LoopTest, TheKeyBarNeverKeepsTheFocus)
{
    console.Key(KeyValue('x', 0, 'x'));
    RunKeys(0, [&] {
        a.Show(0);
        b.Show(0);
        c.Show(0);
        keyBar.SetFocus(1);
    });
    // The bottom child (C, raised last before hiding, is not it) gets the focus.
    VWnd* bottom = nullptr;
    for (TestWindow* w : { &a, &b, &c }) {
        if (!w->keys.empty())
            bottom = w;
    }
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(keyBar.keys.empty());
}

// With only the key bar left, the loop closes the desktop without calling confirmExit, destroys
// the key bar and closes the console once.
TEST_F(LoopTest, FewerThanTwoChildrenCloseTheDesktopWithoutAsking)
{
    static int s_asked;
    s_asked = 0;
    desktop::Hooks().confirmExit = [] { return ++s_asked, 0x40; };
    console.Key(KeyValue('x', 0, 'x'));
    console.idleLeft = 100;
    RunKeys(0, [&] {
        a.Destroy();
        b.Destroy();
        c.Destroy();
    });
    EXPECT_EQ(s_asked, 0);
    EXPECT_TRUE(keyBar.keys.empty());
    EXPECT_EQ(keyBar.IsInTree(), 0);
    EXPECT_EQ(console.dones, 1);
}

// A clock on the screen wakes the loop when its second begins, never
// sooner than a millisecond; without one the loop waits for input.
TEST_F(LoopTest, IdleWaitsAreNeverBusyAndOnlyAClockShownEndsThem)
{
    // Every wait timeout must lie in [shortest, longest]; -1 for both means every wait must pass
    // -1.
    struct Case {
        bool clock;
        uint32_t clockFlags;
        int shortest, longest;
    };
    // The third case creates the clock without kVisible, so it must not shorten any wait.
    const Case cases[] = {
        { false, 0, -1, -1 },
        { true, VWnd::kVisible, 1, 1001 },
        { true, 0, -1, -1 },
    };
    for (const Case& c : cases) {
        VClock clock;
        console.waits.clear();
        console.idleLeft = 5;
        RunKeys(0, [&] {
            if (c.clock)
                clock.Create("", VRec(0, 0, 6, 1), nullptr, c.clockFlags, 0);
        });
        ASSERT_FALSE(console.waits.empty());
        for (int timeout : console.waits) {
            EXPECT_GE(timeout, c.shortest) << c.clock << c.clockFlags;
            EXPECT_LE(timeout, c.longest) << c.clock << c.clockFlags;
        }
    }
}

// Each idle pass samples CtrlHeldMs. Pass 40 sends a Ctrl event without the Ctrl flag, so
// held[40], sampled on pass 41, must read 0. Pass 41 arms C to quit, and pass 42 sends the key
// that does it.
TEST_F(LoopTest, CtrlHeldCountsUntilAnEventWithoutCtrl)
{
    std::vector<int> held;
    console.Key(KeyValue(Key::Ctrl, KeyEvent::kLeftCtrl));
    console.idleLeft = 1 << 30;
    int idle = 0;
    console.onWait = [&] {
        held.push_back(desktop::CtrlHeldMs());
        if (++idle == 40)
            console.Key(KeyValue(Key::Ctrl));
        if (idle == 41)
            c.onKey = [](KeyEvent) { VDesktop::Quit(1); };
        if (idle == 42)
            console.Key(KeyValue('q', 0, 'q'));
    };
    RunKeys();
    ASSERT_GE(held.size(), 42u);
    EXPECT_GT(held[38], held[0]) << "grows while Ctrl stays held";
    EXPECT_EQ(held[40], 0) << "reset by the release";
}

// The forced quit from 'q' ends the loop before 'r' is delivered.
TEST_F(LoopTest, SettingTheStopFlagEndsTheLoop)
{
    console.Key(KeyValue('q', 0, 'q'));
    console.Key(KeyValue('r', 0, 'r'));
    console.idleLeft = 1 << 30;
    c.onKey = [](KeyEvent) { VDesktop::Quit(1); };
    RunKeys();
    EXPECT_EQ(c.keys.size(), 1u);
    EXPECT_EQ(console.dones, 1);
}

// Quit without force asks, then lets the end function and the windows refuse.
class QuitTest : public LoopTest {
protected:
    // Confirm answers with s_answer as the button pressed, where 0x40 confirms. End counts its
    // calls and returns s_endResult, and a non-zero result refuses the quit.
    static int Confirm() { return s_answer; }
    static int End() { return ++s_ends, s_endResult; }

    void SetUp() override
    {
        LoopTest::SetUp();
        s_answer = 0x40;
        s_ends = 0;
        s_endResult = 0;
        desktop::Hooks().confirmExit = &Confirm;
    }

    // Quits with the key 'q'; the desktop closes unasked when the script
    // ends.
    int QuitOnce()
    {
        // -2 means Quit was never reached; stillThere stays -1 for the same reason.
        int result = -2;
        console.Key(KeyValue('q', 0, 'q'));
        // Quit's result and C's survival are read from inside C's key handler, while the quit is
        // being decided.
        c.onKey = [&](KeyEvent) {
            result = VDesktop::Quit(0);
            stillThere = c.IsInTree();
        };
        RunLoop(
            [&] {
                keyBar.Create("keys", VRec(-1, 3, 11, 1), nullptr, VWnd::kVisible, 0);
                c.Create("C", VRec(0, 0, 10, 3), nullptr, VWnd::kVisible, 0);
                c.SetFocus(1);
            },
            &End);
        return result;
    }

    int stillThere = -1;
    static inline int s_answer;
    static inline int s_ends;
    static inline int s_endResult;
};

// The quit is confirmed: Quit returns 0, End runs once, C is gone and the console is closed.
TEST_F(QuitTest, AConfirmedQuitClosesTheDesktop)
{
    EXPECT_EQ(QuitOnce(), 0);
    EXPECT_EQ(s_ends, 1);
    EXPECT_EQ(stillThere, 0);
    EXPECT_EQ(console.dones, 1);
}

// A refused quit returns 1 and never calls End.
TEST_F(QuitTest, AnyOtherAnswerRefuses)
{
    s_answer = 0x80;
    EXPECT_EQ(QuitOnce(), 1);
    EXPECT_EQ(s_ends, 1) << "only the unasked close at the end of the test";
}

// Answer 2 would refuse if it were asked, but Paint turns the confirmation off before the key
// arrives, so Quit returns 0 without asking.
TEST_F(QuitTest, WithoutTheConfirmationSettingNothingIsAsked)
{
    s_answer = 2;
    c.onPaint = [](TestWindow&) { desktop::Settings().confirmExit = 0; };
    EXPECT_EQ(QuitOnce(), 0);
}

// End returning 1 makes Quit return 1 with C still in the tree.
TEST_F(QuitTest, TheEndFunctionCanRefuse)
{
    s_endResult = 1;
    EXPECT_EQ(QuitOnce(), 1);
    EXPECT_EQ(stillThere, 1) << "nothing was destroyed";
}

TEST_F(QuitTest, AWindowThatRefusesToGoKeepsTheProgramRunning)
{
    c.refuseDestroy = true;
    EXPECT_EQ(QuitOnce(), 1);
    EXPECT_EQ(stillThere, 1);
    c.refuseDestroy = false;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::Hooks() = {};
        desktop::Settings() = {};
    }

    RecordingConsole console { 6, 2 };
};

// When console init fails, RunLoop returns -1 and never runs the start callback.
TEST_F(DesktopTest, CreateFailsWithoutAConsole)
{
    console.failInit = true;
    bool started = false;
    EXPECT_EQ(RunLoop([&] { started = true; }), -1);
    EXPECT_FALSE(started);
}

// An end function returning 1 makes the run return -1, still after calling it once and closing the
// console once.
TEST_F(DesktopTest, AFailedStartRunsTheEndFunctionAndCloses)
{
    static int s_ends;
    s_ends = 0;
    EXPECT_EQ(RunDesktop([] {}, [] { return ++s_ends, 1; }), -1);
    EXPECT_EQ(s_ends, 1);
    EXPECT_EQ(console.dones, 1);
}

// The text follows the program name after " - "; a null title leaves the name alone.
TEST_F(DesktopTest, TitleCarriesTheVersionAndTheText)
{
    RunDesktop([&] {
        VDesktop::SetTitle("ls -l");
        EXPECT_EQ(console.title, "vantor 0_27b - ls -l");
        VDesktop::SetTitle(nullptr);
        EXPECT_EQ(console.title, "vantor");
    });
}

// The panel covers 3 cells and the saved screen shows through the rest. Suspends nest, and the
// first Resume only unwinds the nesting (inits stays 1). After the second Resume only the panel's
// 3 cells are written.
TEST_F(DesktopTest, ResumeShowsWhatTheChildPrinted)
{
    console.SetSaved(U'u', 0x07);
    RunDesktop([&] {
        TestWindow panel(nullptr, U'p');
        panel.Create("", VRec(0, 0, 3, 1), nullptr, VWnd::kVisible, 0);
        EXPECT_EQ(console.Text(), "pppuuu\nuuuuuu\n");
        VDesktop::Suspend();
        VDesktop::Suspend();
        EXPECT_EQ(console.dones, 1) << "nested calls hand over once";
        panel.Redraw();
        console.SetSaved(U'$', 0x07);
        console.ClearLog();
        VDesktop::Resume();
        EXPECT_EQ(console.inits, 1);
        VDesktop::Resume();
        EXPECT_EQ(console.inits, 2);
        EXPECT_EQ(console.Text(), "ppp$$$\n$$$$$$\n");
        EXPECT_EQ(console.CellsWritten(), 3) << "the terminal shows the new background already";
    });
}

// Pass 1 grows the screen from 6x2 to 8x3, and pass 3 takes the picture. The layout hook receives
// the new size.
TEST_F(DesktopTest, TheDesktopFollowsTheTerminalsSize)
{
    static VRec s_laidOut;
    TestWindow keyBar(nullptr, U'k');
    TestWindow panel(nullptr, U'p');
    desktop::Hooks().keyBar = &keyBar;
    desktop::Hooks().layout = [](int w, int h) { s_laidOut = VRec(0, 0, w, h); };
    console.idleLeft = 1 << 30;
    int idle = 0;
    std::string picture;
    console.onWait = [&] {
        if (++idle == 1)
            console.ResizeTo(8, 3);
        if (idle == 3) {
            picture = console.Text();
            VDesktop::Quit(1);
        }
    };
    RunLoop([&] {
        keyBar.Create("", VRec(-1, 1, 7, 1), nullptr, VWnd::kVisible, 0);
        panel.Create("", VRec(0, 0, 2, 1), nullptr, VWnd::kVisible, 0);
    });
    EXPECT_EQ(s_laidOut, VRec(0, 0, 8, 3));
    // Resize puts the key bar on the last row, one column left of the screen and one wider than
    // it: x -1, width 8 + 1 = 9, y 3 - 1 = 2.
    EXPECT_EQ(keyBar.GetAbsRect(), VRec(-1, 2, 9, 1));
    EXPECT_EQ(picture, "pp      \n        \nkkkkkkkk\n");
}

// A dialog or a list left where it was on a bigger screen would lose its
// buttons past the edge: a centred box is centred again, a placed one and a
// framed menu are moved in as far as they go, and a box too big for the
// screen keeps its top left corner in.
TEST_F(DesktopTest, DialogsAndMenusStayOnAScreenThatShrinks)
{
    // The screen shrinks from 60x20 to 30x10 on the first idle pass.
    char text[] = "Item";
    ResMenuItem item { 1, 0, nullptr, text };
    ResMenu list { 1, nullptr, &item };
    VMsgBox centred;
    VMsgBox placed;
    VMsgBox big;
    VMenu menu;
    console.ResizeTo(60, 20);
    console.idleLeft = 1 << 30;
    int idle = 0;
    console.onWait = [&] {
        if (++idle == 1)
            console.ResizeTo(30, 10);
        if (idle == 3)
            VDesktop::Quit(1);
    };
    RunLoop([&] {
        centred.CreateBox(nullptr, VRec(-1, -1, 20, 4), "", "", 0, 0, 0);
        placed.CreateBox(nullptr, VRec(36, 14, 16, 4), "", "", 0, 0, 0);
        big.CreateBox(nullptr, VRec(-1, 3, 40, 4), "", "", 0, 0, 0);
        menu.CreateFromList(&list, VRec(50, 12, 8, 0), nullptr, VMenu::kVertical, 0);
    });
    // The centred box is centred again: (30 - 20) / 2 = 5 and (10 - 4) / 2 = 3. The placed box
    // moves in to 30 - 16 = 14 and 10 - 4 = 6. The box 40 wide keeps x 0 and its y of 3.
    EXPECT_EQ(centred.GetAbsRect(), VRec(5, 3, 20, 4));
    EXPECT_EQ(placed.GetAbsRect(), VRec(14, 6, 16, 4));
    EXPECT_EQ(big.GetAbsRect(), VRec(0, 3, 40, 4));
    VRec shown = menu.GetAbsRect();
    // The menu ends exactly at the screen's right and bottom edges.
    EXPECT_EQ(shown.Right(), 30);
    EXPECT_EQ(shown.Bottom(), 10);
}

// A module's saver: started by VScreenSaver at the next idle pass, stepped
// while nothing is typed, stopped by the next key, which is consumed.
class SaverTest : public LoopTest {
protected:
    // Each entry appends its letter and returns 0, so s_log shows the order of calls.
    static int Load() { return s_log += "L", 0; }
    static int Step() { return s_log += "S", 0; }
    static int Unload() { return s_log += "U", 0; }
    static ScreenSaverEntries Find() { return { &Load, &Unload, &Step }; }

    // The saver is switched on, and the large idleLeft leaves ending the loop to the onWait
    // scripts.
    void SetUp() override
    {
        LoopTest::SetUp();
        s_log.clear();
        desktop::Hooks().findSaver = &Find;
        desktop::Settings().saverActive = 1;
        console.idleLeft = 1 << 30;
    }

    static inline std::string s_log;
};

// Pass 1 starts the saver, and pass 6 wakes it with 'x'. 'x' is consumed, so C sees only 'q',
// which quits. The 40 cells written are the whole 10x4 screen.
TEST_F(SaverTest, AKeyOnlyStopsTheSaverAndRepaintsEverything)
{
    int idle = 0;
    console.onWait = [&] {
        ++idle;
        if (idle == 1)
            VScreenSaver();
        if (idle == 6) {
            console.ClearLog();
            console.Key(KeyValue('x', 0, 'x'));
            c.onKey = [](KeyEvent) { VDesktop::Quit(1); };
        }
        if (idle == 7)
            console.Key(KeyValue('q', 0, 'q'));
    };
    RunKeys();
    EXPECT_EQ(s_log.substr(0, 2), "LS");
    EXPECT_EQ(s_log.back(), 'U');
    EXPECT_EQ(c.keys.size(), 1u) << "the key that woke the screen was consumed";
    EXPECT_EQ(console.CellsWritten(), 40);
}

// With saverActive cleared first, VScreenSaver loads nothing.
TEST_F(SaverTest, ASaverThatIsSwitchedOffNeverStarts)
{
    int idle = 0;
    console.onWait = [&] {
        if (++idle == 1) {
            desktop::Settings().saverActive = 0;
            VScreenSaver();
        }
        if (idle == 5)
            VDesktop::Quit(1);
    };
    RunKeys();
    EXPECT_EQ(s_log, "");
}

// The defaults leave saverActive 0, so even a zero quiet time starts nothing.
TEST_F(SaverTest, TheSaverIsOffUntilSwitchedOn)
{
    desktop::Settings() = {};
    int idle = 0;
    console.onWait = [&] {
        if (++idle == 1)
            desktop::Settings().saverTime = 0;
        if (idle == 5)
            VDesktop::Quit(1);
    };
    RunKeys();
    EXPECT_EQ(s_log, "");
}

// A zero quiet time starts the saver without VScreenSaver, and the loop quits as soon as anything
// is logged.
TEST_F(SaverTest, TheSaverStartsAfterTheQuietTime)
{
    int idle = 0;
    console.onWait = [&] {
        if (++idle == 1)
            desktop::Settings().saverTime = 0;
        if (!s_log.empty())
            VDesktop::Quit(1);
    };
    RunKeys();
    EXPECT_EQ(s_log.substr(0, 1), "L");
}

} // namespace
