// Dialogs from templates: their controls, placement, picture, and the keys
// that move the focus and press controls.
#include "ui/ControlsTestKit.h"
#include "ui/V3State.h"
#include "ui/VButton.h"
#include "ui/VCheckbox.h"
#include "ui/VColor.h"
#include "ui/VEdit.h"
#include "ui/VProgressBar.h"
#include "ui/VStatic.h"
#include "vantor/VDlg.h"

namespace {

using namespace uitest;

// Templates loaded through the fixture's LanguageScope. Position -1 asks for centring on that
// axis, and the ids are the ones the tests look up.
constexpr const char* kTemplates = R"lng(
strings
    1   "Test"
end
dialog 200  -1 -1 30 9  "Find"
    Static    0x01    2 1 10 1  0     "Text:"
    Edit      0x83    2 2 26 1  10
    Edit      0x83    2 3 26 1  11
    Button    0x87    5 6  8 1  1     "~OK"
    Button    0x03   15 6 10 1  2     "~Cancel"
end
dialog 201  3 2 24 8  "Mixed"
    Static      0x01   2 1 10 1  30   "~/docs"
    Checkbox    0x83   2 2 14 1  20   "~Hidden"
    3state      0x83   2 3 14 1  21   "~System"
    ListBox     0x01   2 4  5 1  22
    Progressbar 0x01   2 5 10 1  23
    COLOR       0x01  16 1  6 2  24
    button      0x83   2 6  8 1  25   "~Да"
    Button      0x07  12 6  8 1  1    "~OK"
end
dialog 202  -1 -1 20 6  "Ask"
    Static    0x41    1 1 18 1  0     "Go on?"
    Button    0x87    1 3  8 1  1     "~OK"
    Button    0x03   10 3  8 1  2     "~Back"
end
dialog 203  0 0 20 4
    Edit      0x83    1 1 10 1  10
    Button    0x03    1 2  8 1  1     "~OK"
end
)lng";

// A dialog that keeps the commands it was sent.
class RecordingDlg : public VDlg {
public:
    int OnCommand(int code) override
    {
        // Records the code before delegating, so codes that end the modal run are kept as well.
        commands.push_back(code);
        return VDlg::OnCommand(code);
    }
    std::vector<int> commands;
};

class DialogTest : public ControlTest {
protected:
    // Runs `body` with dialog `number` created and focused over a base window.
    void WithDialog(int number, const std::function<void(RecordingDlg&)>& body)
    {
        // The base window matches the 40x16 screen. Module 0 picks the language installed by the
        // fixture, and SetFocus(1) hands the focus to the first focusable control.
        RunDesktop([&] {
            TestWindow base(nullptr);
            base.Create("", VRec(0, 0, 40, 16), nullptr, VWnd::kVisible, 0);
            RecordingDlg dialog;
            ASSERT_EQ(dialog.Create(number, nullptr, 0), 0);
            dialog.SetFocus(1);
            body(dialog);
        });
    }

    // What the event loop does with a key: it goes to the focused window.
    static void Dispatch(KeyEvent key) { VDesktop::GetFocus()->OnKey(key); }
    static uint32_t FocusId() { return VDesktop::GetFocus()->GetId(); }

    // Members are built before each test body runs, so the console and the templates are in place
    // before RunDesktop.
    RecordingConsole screen { 40, 16 };
    LanguageScope language { LanguageScope::FromText(kTemplates) };
};

TEST_F(DialogTest, ATemplateGivesEachItemItsControl)
{
    // Dialog 201 sits at (3,2). The ListBox item at (2,4) therefore covers screen cells from
    // column 5 of row 6, which is what the blank-area checks read.
    WithDialog(201, [&](RecordingDlg& dialog) {
        EXPECT_NE(dynamic_cast<VStatic*>(dialog.GetDlgItem(30)), nullptr);
        EXPECT_NE(dynamic_cast<VCheckbox*>(dialog.GetDlgItem(20)), nullptr);
        auto* three = dynamic_cast<V3State*>(dialog.GetDlgItem(21));
        ASSERT_NE(three, nullptr);
        // V3State must not be reachable as a VCheckbox, which shows the 3state entry maps to its
        // own class.
        EXPECT_EQ(dynamic_cast<VCheckbox*>(three), nullptr);
        EXPECT_NE(dynamic_cast<VProgressBar*>(dialog.GetDlgItem(23)), nullptr);
        EXPECT_NE(dynamic_cast<VColor*>(dialog.GetDlgItem(24)), nullptr);
        EXPECT_NE(dynamic_cast<VButton*>(dialog.GetDlgItem(25)), nullptr);
        // An unknown class gives an inert blank area.
        VWnd* list = dialog.GetDlgItem(22);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(dynamic_cast<VButton*>(list), nullptr);
        EXPECT_EQ(CellText(screen, 5, 6, 5), "     ");
        EXPECT_EQ(AttrRow(screen.Attrs(), 6, 5, 5), "70 70 70 70 70");
        EXPECT_STREQ(dialog.GetItemText(20), "~Hidden");
        EXPECT_EQ(dialog.SetItemText(20, "~Shown"), 0);
        EXPECT_STREQ(dialog.GetItemText(20), "~Shown");
        EXPECT_EQ(dialog.GetDlgItem(99), nullptr);
        EXPECT_EQ(dialog.GetItemText(99), nullptr);
        EXPECT_EQ(dialog.SetItemText(99, "x"), -1);
        // Id 24 is the sixth item, so order numbers count from 0.
        EXPECT_EQ(dialog.GetDlgItem(24)->GetOrder(), 5) << "the order is the place in the template";
        EXPECT_EQ(FocusId(), 20u) << "the first focusable item has the focus";
    });
}

TEST_F(DialogTest, AMissingDialogCreatesNothing)
{
    // Covers an unknown dialog number, a value that is not a module, an explicit module handle,
    // and a second build of a dialog that is already built.
    RunDesktop([&] {
        VDlg dialog;
        EXPECT_EQ(dialog.Create(999, nullptr, 0), -1);
        EXPECT_FALSE(dialog.IsInTree());
        EXPECT_EQ(dialog.Create(200, nullptr, 12345), -1) << "not a module";
        EXPECT_EQ(dialog.Create(200, nullptr, language.Module()), 0);
        EXPECT_EQ(dialog.Create(200, nullptr, 0), -1) << "already built";
    });
}

TEST_F(DialogTest, ANegativePositionIsCentredInTheParent)
{
    // The desktop is 40x16, so the 30x9 dialog 200 lands at (5,3). Dialog 202 is 20x6 inside the
    // 36x12 parent and gets (8,3), relative to the parent and not to the screen.
    RunDesktop([&] {
        TestWindow parent(nullptr);
        parent.Create("", VRec(2, 1, 36, 12), nullptr, VWnd::kVisible, 0);
        VDlg onDesktop;
        VDlg inParent;
        onDesktop.Create(200, nullptr, 0);
        inParent.Create(202, &parent, 0);
        VRec rect;
        onDesktop.GetRect(&rect);
        EXPECT_EQ(rect, VRec(5, 3, 30, 9));
        inParent.GetRect(&rect);
        EXPECT_EQ(rect, VRec(8, 3, 20, 6));
    });
}

TEST_F(DialogTest, PaintsFrameTitleAndControls)
{
    // On a 22x8 console the 20x6 dialog is centred at (1,1), leaving one row and column of the
    // base window's dots on every side.
    RecordingConsole small(22, 8);
    RunDesktop([&] {
        TestWindow base(nullptr, U'.');
        base.Create("", VRec(0, 0, 22, 8), nullptr, VWnd::kVisible, 0);
        VDlg dialog;
        dialog.Create(202, nullptr, 0);
        dialog.SetFocus(1);
        text = small.Text();
        attrs = small.Attrs();
    });
    EXPECT_EQ(text,
        "......................\n"
        ".╔═══════ Ask ══════╗.\n"
        ".║      Go on?      ║.\n"
        ".║                  ║.\n"
        ".║[  OK  ] [ Back ] ║.\n"
        ".║                  ║.\n"
        ".╚══════════════════╝.\n"
        "......................\n");
    EXPECT_EQ(AttrRow(attrs, 1, 9, 5), "07 07 07 07 07") << "the focused dialog's title";
    EXPECT_EQ(AttrRow(attrs, 4, 2, 9), "3e 30 30 3e 30 30 30 3e 70");
    EXPECT_EQ(AttrRow(attrs, 4, 11, 8), "70 70 74 70 70 70 70 70");
}

TEST_F(DialogTest, TabMovesBetweenGroupsArrowsWithinOne)
{
    // Expected path: from 10, Tab goes to 11, then 1, then round to 10. Shift+Tab goes back round
    // to 1 and Tab returns to 10. The arrows leave each field alone, and the last Tab reaches 11.
    WithDialog(200, [&](RecordingDlg&) {
        std::vector<uint32_t> seen;
        auto step = [&](KeyEvent key) {
            Dispatch(key);
            seen.push_back(FocusId());
        };
        seen.push_back(FocusId());
        step(Press(Key::Tab));
        step(Press(Key::Tab));
        step(Press(Key::Tab));
        step(Press(Key::Tab, KeyEvent::kShift));
        step(Press(Key::Tab));
        // A field is a group of its own: Up and Down do nothing; the field
        // itself uses Left and Right.
        step(Press(Key::Down));
        step(Press(Key::Up));
        step(Press(Key::Tab));
        step(Press(Key::Right));
        step(Press(Key::Left));
        EXPECT_EQ(seen, (std::vector<uint32_t> { 10, 11, 1, 10, 1, 10, 10, 10, 11, 11, 11 }));
    });
}

TEST_F(DialogTest, ArrowsCycleTheButtonRow)
{
    // Shift+Tab from the first field goes round to the last tab stop, button 1. The arrows then
    // alternate between buttons 1 and 2 in both directions, and 0x98 is the keypad Up code,
    // handled like Up.
    WithDialog(200, [&](RecordingDlg&) {
        Dispatch(Press(Key::Tab, KeyEvent::kShift));
        ASSERT_EQ(FocusId(), 1u);
        std::vector<uint32_t> seen;
        for (uint8_t key :
            { Key::Right, Key::Right, Key::Left, Key::Left, Key::Down, uint8_t(0x98) }) {
            Dispatch(Press(key));
            seen.push_back(FocusId());
        }
        EXPECT_EQ(seen, (std::vector<uint32_t> { 2, 1, 2, 1, 2, 1 }));
    });
}

TEST_F(DialogTest, EnterPressesTheDefaultEscCancels)
{
    WithDialog(200, [&](RecordingDlg& dialog) {
        // The command is 1, so EndModal has already run and DoModal returns 1 at once.
        Dispatch(Press(Key::Enter));
        EXPECT_EQ(dialog.commands, std::vector<int> { 1 });
        EXPECT_EQ(dialog.DoModal(), 1);
    });
    WithDialog(200, [&](RecordingDlg& dialog) {
        Dispatch(Press(Key::Esc));
        EXPECT_EQ(dialog.DoModal(), 2);
    });
    // Without a default control Enter does nothing.
    WithDialog(203, [&](RecordingDlg& dialog) {
        // Dialog 203 has no default control, and its one tab stop means Tab does nothing.
        Dispatch(Press(Key::Enter));
        Dispatch(Press(Key::Tab));
        EXPECT_TRUE(dialog.commands.empty());
        EXPECT_EQ(FocusId(), 10u) << "a single tab stop keeps the focus";
    });
}

TEST_F(DialogTest, HotKeysPressControlsUnlessAFieldTakesTheLetter)
{
    WithDialog(200, [&](RecordingDlg& dialog) {
        // The focused field takes a typed letter itself, so the hot key of ~Cancel is not
        // triggered.
        Dispatch(Typed(U'c'));
        EXPECT_STREQ(dialog.GetItemText(10), "c") << "typed into the field";
        Dispatch(Press(Key::Tab, KeyEvent::kShift));
        // An upper-case C still matches ~Cancel. The button gets the focus and a Space, which
        // sends command 2.
        Dispatch(Typed(U'C'));
        EXPECT_EQ(dialog.commands, std::vector<int> { 2 });
        EXPECT_EQ(FocusId(), 2u);
    });
    WithDialog(201, [&](RecordingDlg& dialog) {
        // The static text "~/docs" cannot take the focus, so '/' leaves the focus where it was.
        Dispatch(Typed(U'/'));
        EXPECT_EQ(FocusId(), 20u) << "a static text's tilde marks nothing";
        Dispatch(Typed(U's'));
        EXPECT_EQ(FocusId(), 21u);
        // The hot key gives the 3state control a Space, which moves it to state 1 and sends its
        // id, 21.
        EXPECT_EQ(dynamic_cast<V3State*>(dialog.GetDlgItem(21))->GetState(), 1);
        Dispatch(Typed(U'Д'));
        Dispatch(Pasted(U'h'));
        EXPECT_EQ(dialog.commands, (std::vector<int> { 21, 25 }))
            << "Д presses ~Да; a paste nothing";
        EXPECT_EQ(dynamic_cast<VCheckbox*>(dialog.GetDlgItem(20))->GetState(), 0);
        // Lower-case д also matches ~Да and presses the button a second time.
        Dispatch(Typed(U'д'));
        EXPECT_EQ(dialog.commands.size(), 3u);
    });
}

TEST_F(DialogTest, DestroyDeletesTheControls)
{
    RunDesktop([&] {
        VDlg dialog;
        dialog.Create(200, nullptr, 0);
        // A second Destroy returns 0, and DoModal on a dialog that is not built gives -1.
        EXPECT_EQ(dialog.Destroy(), 0);
        EXPECT_FALSE(dialog.IsInTree());
        EXPECT_EQ(dialog.GetDlgItem(10), nullptr);
        EXPECT_EQ(dialog.Destroy(), 0);
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(dialog.Create(200, nullptr, 0), 0) << "and may be built again";
    });
}

// The usual life: create, fill, run with the user's keys, read back.
TEST_F(DialogTest, RunsModallyAndKeepsWhatWasTyped)
{
    int result = 0;
    std::string typed;
    RunDesktop([&] {
        TestWindow base(nullptr);
        base.Create("", VRec(0, 0, 40, 16), nullptr, VWnd::kVisible, 0);
        VDlg dialog;
        dialog.Create(200, nullptr, 0);
        dialog.SetItemText(11, "old");
        for (char32_t ch : { U'n', U'e', U'w' })
            screen.Key(Typed(ch).value, ch);
        screen.Key(KeyValue(Key::Tab));
        screen.Key(KeyValue(Key::End));
        screen.Key(KeyValue('x', 0, 'x'), U'x');
        screen.Key(KeyValue(Key::Enter));
        result = dialog.DoModal();
        // The texts are read before Destroy, because Destroy deletes the controls and GetDlgItem
        // would find nothing.
        typed = std::string(dialog.GetItemText(10)) + "," + dialog.GetItemText(11);
        dialog.Destroy();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(typed, "new,oldx");
}

} // namespace
