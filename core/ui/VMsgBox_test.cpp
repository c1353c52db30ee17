// Message boxes: the buttons of each set in their order, the focus, the
// answers, colours and beep, a box asked from a worker, the exit question.
#include "platform/KernelCore.h"
#include "ui/ControlsTestKit.h"
#include "ui/Desktop.h"
#include "ui/UiHooks.h"
#include "ui/VButton.h"
#include "vantor/Kernel.h"
#include "vantor/VMsgBox.h"

#include <thread>

namespace {

using namespace uitest;

std::atomic<int> g_rings { 0 };

int CountRing()
{
    ++g_rings;
    return 0;
}

class MessageBoxTest : public ControlTest {
protected:
    void TearDown() override { KeSetBellHook(nullptr); }

    // Builds a box of `buttons` at (0, 0, 60, 5), shows it and returns its
    // row of buttons without the blanks around it.
    std::string ButtonRow(uint32_t buttons)
    {
        std::string row;
        RunDesktop([&] {
            VMsgBox box;
            box.CreateBox(nullptr, VRec(0, 0, 60, 5), "", "", buttons, 0, 0);
            box.Show(1);
            row = CellText(screen, 1, 3, 58);
        });
        row.erase(0, row.find_first_not_of(' '));
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }

    // Shows a box over a base window and answers it with `keys`.
    int Answer(
        std::vector<KeyEvent> keys, uint32_t buttons, uint32_t defaultButton, uint32_t flags = 0)
    {
        int result = 0;
        RunDesktop([&] {
            TestWindow base(nullptr);
            base.Create("", VRec(0, 0, 60, 12), nullptr, VWnd::kVisible, 0);
            for (KeyEvent key : keys)
                screen.Key(key.value, key.ch);
            result = VMessageBox(
                nullptr, VRec(-1, -1, 40, 5), "Title", "Text", buttons, defaultButton, flags);
        });
        return result;
    }

    RecordingConsole screen { 60, 12 };
    LanguageScope language { LanguageScope::English() };
};

TEST_F(MessageBoxTest, EachButtonSetInItsOrder)
{
    struct Case {
        uint32_t buttons;
        const char* row;
    };
    const Case cases[] = {
        { 0x0001, "[  OK  ]" },
        { 0x0006, "[ Retry] [Cancel ]" },
        { 0x00C0, "[  Yes ] [  No  ]" },
        { 0x001C, "[ Retry] [ Abort] [Ignore ]" },
        { 0x03C2, "[  Yes ] [  No  ] [  All ] [Skip all ] [Cancel ]" },
        { 0x1006, "[ Retry] [ Skip ] [Cancel ]" },
        { 0x04C0, "[  Yes ] [  No  ] [Continue ]" },
        { 0x2821, "[  OK  ] [ Close] [ Try again] [ Help ]" },
        // Bits outside the table are ignored.
        { 0x4001, "[  OK  ]" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonRow(c.buttons), c.row) << std::hex << c.buttons;
}

// Yes and No in a box 40 wide: 8 + 1 + 8 + 1 = 18 columns from 20 - 9.
TEST_F(MessageBoxTest, TheRowIsCentredAndShortCaptionsGetEightColumns)
{
    RunDesktop([&] {
        VMsgBox box;
        box.CreateBox(nullptr, VRec(0, 0, 40, 5), "", "", 0xC0, 0x40, 0);
        VRec yes;
        VRec no;
        box.GetDlgItem(0x40)->GetRect(&yes);
        box.GetDlgItem(0x80)->GetRect(&no);
        EXPECT_EQ(yes, VRec(11, 3, 8, 1));
        EXPECT_EQ(no, VRec(20, 3, 8, 1));
    });
}

// A fitted box is as wide as its longest line needs within the screen and
// as high as its lines need once wrapped: every word shows.
TEST_F(MessageBoxTest, AFittedBoxShowsItsWholeText)
{
    std::string sentence;
    for (int i = 0; i < 10; ++i)
        sentence += "word" + std::to_string(i) + "xxxx ";
    sentence += "theend";
    std::string wide;
    for (int i = 0; i < 10; ++i)
        wide += "\u65E5\u672C\u8A9E";
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "line\n";
    struct Case {
        const char* what;
        std::string text;
        int width;
        int height;
        const char* lastWord; // "" when the text cannot fit the screen
    };
    // clang-format off
    const Case cases[] = {
        { "short",                 "Short.",                   40, 5,  "Short." },
        { "two lines",             "First line\nSecond line",  40, 6,  "Second line" },
        { "a line of 50 columns",  std::string(50, 'x'),       56, 5,  "xxxxxxxxxx" },
        { "a long line wraps",     sentence,                   56, 7,  "theend" },
        { "wide characters",       wide,                       56, 6,  "" },
        { "more lines than rows",  many,                       40, 10, "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        VRec fitted;
        std::string picture;
        RunDesktop([&] {
            fitted = VMsgBox::Fit(c.text.c_str());
            VMsgBox box;
            box.CreateBox(nullptr, fitted, "", c.text.c_str(), VMsgBox::kOk, VMsgBox::kOk, 0);
            box.Show(1);
            picture = screen.Text();
        });
        EXPECT_EQ(fitted.w, c.width) << c.what;
        EXPECT_EQ(fitted.h, c.height) << c.what;
        EXPECT_NE(picture.find(c.lastWord), std::string::npos) << c.what << "\n" << picture;
        EXPECT_NE(picture.find("OK"), std::string::npos) << c.what;
    }
}

TEST_F(MessageBoxTest, YesNoBoxAnswers)
{
    EXPECT_EQ(Answer({ Press(Key::Enter) }, 0xC0, 0x40), 0x40) << "Yes has the focus";
    EXPECT_EQ(Answer({ Press(Key::Esc) }, 0xC0, 0x40), 2);
    EXPECT_EQ(Answer({ Press(Key::Right), Press(Key::Enter) }, 0xC0, 0x40), 0x80);
    EXPECT_EQ(Answer({ Typed(U'n') }, 0xC0, 0x40), 0x80);
    EXPECT_EQ(Answer({ Typed(U'L') }, 0x3C2, 0x80), 0x200) << "Skip a~ll";
    // A default that is not among the buttons leaves the focus on the first
    // focusable child: the last button made.
    EXPECT_EQ(Answer({ Press(Key::Enter) }, 0x06, 0x40), 2);
    EXPECT_EQ(Answer({}, 0x01, 0x01), -1) << "the loop ended without an answer";
}

TEST_F(MessageBoxTest, ThePictureOfABox)
{
    RunDesktop([&] {
        TestWindow base(nullptr, U'.');
        base.Create("", VRec(0, 0, 60, 12), nullptr, VWnd::kVisible, 0);
        VMsgBox box;
        box.CreateBox(nullptr, VRec(-1, -1, 30, 6), "Quit", "Do you want to quit?", 0xC0, 0x40,
            VMsgBox::kAlert | VMsgBox::kCentred | VWnd::kShadow);
        box.SetFocus(1);
        for (int y = 3; y < 9; ++y)
            text += CellText(screen, 15, y, 30) + "\n";
        attrs = screen.Attrs();
    });
    // The text is centred in the run of its control's cells: the middle row.
    EXPECT_EQ(text,
        "╔═══════════ Quit ═══════════╗\n"
        "║                            ║\n"
        "║    Do you want to quit?    ║\n"
        "║                            ║\n"
        "║     [  Yes ] [  No  ]      ║\n"
        "╚════════════════════════════╝\n");
    EXPECT_EQ(AttrRow(attrs, 4, 15, 3), "4f 47 47") << "alert colours";
    EXPECT_EQ(AttrRow(attrs, 9, 17, 2), "08 08") << "the shadow";
}

TEST_F(MessageBoxTest, FlagSixteenBeeps)
{
    KeSetBellHook(CountRing);
    g_rings = 0;
    RunDesktop([&] {
        VMsgBox quiet;
        VMsgBox loud;
        quiet.CreateBox(nullptr, VRec(0, 0, 30, 5), "", "", 1, 1, 0);
        EXPECT_EQ(g_rings.load(), 0);
        loud.CreateBox(nullptr, VRec(0, 0, 30, 5), "", "", 1, 1, VMsgBox::kBeep);
        EXPECT_EQ(g_rings.load(), 1);
    });
}

// The user-interface thread's loop serves a box that a worker asked for.
TEST_F(MessageBoxTest, AWorkerAsksAndWaitsForTheAnswer)
{
    int answer = 0;
    std::atomic<bool> finished { false };
    bool answered = false;
    screen.idleLeft = 1 << 30;
    TestWindow base(nullptr);
    TestWindow other(nullptr);
    std::thread worker;
    int rc = RunLoop([&] {
        base.Create("", VRec(0, 0, 60, 12), nullptr, VWnd::kVisible, 0);
        other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
        base.SetFocus(1);
        worker = std::thread([&] {
            answer = VMessageBox(nullptr, VRec(-1, -1, 40, 5), "", "Go on?", 0xC0, 0x40, 0);
            finished = true;
        });
        screen.onWait = [&] {
            if (!answered && dynamic_cast<VButton*>(VDesktop::GetFocus()) != nullptr) {
                answered = true;
                screen.Key(KeyValue(Key::Right));
                screen.Key(KeyValue(Key::Enter));
            }
            if (finished.exchange(false))
                VDesktop::Quit(1);
        };
    });
    worker.join();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(answer, 0x80);
}

TEST_F(MessageBoxTest, TheExitQuestionDecidesWhetherTheDesktopCloses)
{
    DialogsInstallHooks();
    ASSERT_NE(desktop::Hooks().confirmExit, nullptr);
    desktop::Settings().confirmExit = 1;
    std::vector<int> quits;
    std::string question;
    TestWindow base(nullptr);
    TestWindow other(nullptr);
    int rc = RunLoop([&] {
        base.Create("", VRec(0, 0, 60, 12), nullptr, VWnd::kVisible, 0);
        other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
        base.SetFocus(1);
        base.onKey = [&](KeyEvent) { quits.push_back(VDesktop::Quit(0)); };
        // F10 asks; the first question is answered with Esc, then F10 asks
        // again and Enter answers Yes.
        screen.onWait = [&] {
            if (dynamic_cast<VButton*>(VDesktop::GetFocus()) == nullptr)
                return;
            if (question.empty()) {
                question = CellText(screen, 2, 3, 55) + "|" + CellText(screen, 2, 4, 55);
                screen.Key(KeyValue(Key::Esc));
                screen.Key(KeyValue(Key::F1 + 9));
            } else {
                screen.Key(KeyValue(Key::Enter));
            }
        };
        screen.Key(KeyValue(Key::F1 + 9));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(quits, (std::vector<int> { 1, 0 }));
    EXPECT_NE(question.find(" Quit "), std::string::npos) << question;
    EXPECT_NE(question.find("Do you want to quit Vantor?"), std::string::npos) << question;
}

} // namespace
