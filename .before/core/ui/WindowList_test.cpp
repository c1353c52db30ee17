// The window list (F12): its picture, the choice it returns, long window
// texts, and the list run by the event loop.
#include "ui/MenuTestKit.h"
#include "ui/WindowList.h"

#include <gtest/gtest.h>

namespace {

using menutest::Cut;
using menutest::Press;
using menutest::Row;
using menutest::TestLanguage;
using uitest::KeyValue;
using uitest::RecordingConsole;
using uitest::TestWindow;

class WindowListTest : public menutest::MenuTest {
protected:
    // Runs the list over windows A, B and C with `keys`; when they are used
    // up, the picture is taken and `last` ends the list.
    int Choose(std::vector<KeyEvent> keys, KeyEvent last)
    {
        int result = 0;
        bool taken = false;
        console.onWait = [&] {
            if (!taken) {
                taken = true;
                Snapshot();
                console.Key(last.value, last.ch);
            }
        };
        OnDesktop([&] {
            std::vector<VWnd*> windows;
            for (TestWindow* w : { &a, &b, &c }) {
                w->Create(w == &a ? "A"
                        : w == &b ? "B"
                                  : "C",
                    VRec(0, 0, 60, 9), nullptr, VWnd::kVisible | VWnd::kListed, 0);
                windows.push_back(w);
            }
            for (KeyEvent key : keys)
                console.Key(key.value, key.ch);
            result = WindowListChoose(windows.data(), 3);
        });
        return result;
    }

    TestLanguage language;
    RecordingConsole console { 60, 10 };
    TestWindow a { nullptr };
    TestWindow b { nullptr };
    TestWindow c { nullptr };
};

TEST_F(WindowListTest, ListsTheWindowsByPositionAndReturnsTheChoice)
{
    EXPECT_EQ(Choose({ Press(Key::Down) }, Press(Key::Enter)), 1);
    const std::string blank(43, ' ');
    EXPECT_EQ(Cut(Row(text, 2), 5, 50),
        "┌" + std::string() + "────────────────────" + " Screens " + "───────────────────" + "┐");
    EXPECT_EQ(Cut(Row(text, 3), 5, 50), "│ 0. A" + blank + "│");
    EXPECT_EQ(Cut(Row(text, 4), 5, 50), "│ 1. B" + blank + "│");
    EXPECT_EQ(Cut(Row(text, 5), 5, 50), "│ 2. C" + blank + "│");
    EXPECT_EQ(AttrsAt(4, 6, 4), "0f 0e 0f 0f");
}

TEST_F(WindowListTest, HotKeysAndEsc)
{
    EXPECT_EQ(Choose({}, menutest::Typed(U'2')), 2);
    EXPECT_EQ(Choose({}, Press(Key::Esc)), -1);
}

// A window text longer than the screen keeps its end, and the list fits
// the screen.
TEST_F(WindowListTest, LongTextsAreCutFromTheFront)
{
    std::string path = "/" + std::string(100, 'd') + "/file.txt";
    std::string row;
    console.onWait = [&] {
        row = Row(console.Text(), 4);
        console.Key(KeyValue(Key::Esc));
    };
    OnDesktop([&] {
        a.Create(path.c_str(), VRec(0, 0, 60, 9), nullptr, VWnd::kVisible | VWnd::kListed, 0);
        VWnd* windows[] = { &a };
        WindowListChoose(windows, 1);
    });
    // The tilde counts in the width, so one blank more stands before the frame.
    EXPECT_EQ(row, "│ 0. ..." + std::string(40, 'd') + "/file.txt  │");
}

// F12 in the event loop with the hooks installed: the list comes up and
// the window chosen gets the focus.
TEST_F(WindowListTest, F12ThroughTheEventLoop)
{
    MenusInstallHooks();
    console.Key(KeyValue(Key::F1 + 11));
    console.Key(KeyValue('1', 0, '1'), U'1');
    uitest::RunLoop([&] {
        for (TestWindow* w : { &a, &b, &c }) {
            w->Create(w == &a ? "A"
                    : w == &b ? "B"
                              : "C",
                VRec(0, 0, 60, 9), nullptr, VWnd::kVisible | VWnd::kListed, 0);
        }
        c.SetFocus(1);
        console.onWait = [&] {
            EXPECT_EQ(VDesktop::GetFocus(), &b);
            console.idleLeft = 0;
        };
    });
    EXPECT_TRUE(b.keys.empty());
}

} // namespace
