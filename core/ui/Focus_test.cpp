// The window tree: creation order, focus, showing, hiding, moving and
// destroying.
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

using uitest::RecordingConsole;
using uitest::RunDesktop;
using uitest::RunLoop;
using uitest::TestWindow;
using Journal = std::vector<std::string>;

// Each test builds its windows inside OnDesktop, so they exist only while the desktop runs. The
// tests then read the focus, the window flags and order numbers, the console's cells and the
// journal of "+name" and "-name" entries the windows record.
class FocusTest : public ::testing::Test {
protected:
    // Hooks are global, so each test clears them and no hook set by another test reaches this one.
    void SetUp() override { desktop::Hooks() = {}; }

    // Runs `body` on a desktop that already holds an unrelated window.
    void OnDesktop(const std::function<void()>& body)
    {
        RunDesktop([&] {
            TestWindow base(nullptr, U' ');
            // Width and height 0, so the base window covers no cell of the console that the tests
            // inspect.
            base.Create("base", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
            body();
        });
    }

    // 10 columns by 4 rows, as the four ten-character lines of Text() show.
    RecordingConsole console { 10, 4 };
    Journal journal;
};

TEST_F(FocusTest, ANewSecondChildGoesBelowTheFirstAndTakesNoFocus)
{
    OnDesktop([&] {
        TestWindow first(&journal, U'1');
        TestWindow second(&journal, U'2');
        first.Create("first", VRec(0, 0, 3, 1), nullptr, VWnd::kVisible, 0);
        first.SetFocus(1);
        journal.clear();
        second.Create("second", VRec(0, 0, 3, 1), nullptr, VWnd::kVisible, 0);
        EXPECT_EQ(VDesktop::GetFocus(), &first);
        // The second window's order number is one past the first's, so it lies below, and cell
        // (0,0) still shows the first window's '1'.
        EXPECT_EQ(second.GetOrder() + 0, first.GetOrder() + 1);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(console.At(0, 0).ch, U'1');
    });
}

TEST_F(FocusTest, HidingTheFocusedWindowFocusesTheSiblingBelow)
{
    OnDesktop([&] {
        TestWindow below(&journal);
        TestWindow dialog(&journal);
        TestWindow field(&journal);
        below.Create("below", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        dialog.Create("dialog", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        field.Create("field", VRec(0, 0, 5, 1), &dialog, VWnd::kVisible, 0);
        below.SetFocus(1);
        dialog.SetFocus(1);
        journal.clear();
        // The focus goes back to the window that held it before the dialog did. The journal lists
        // the window gaining focus first, then the hidden dialog and its child losing it.
        dialog.Show(0);
        EXPECT_EQ(VDesktop::GetFocus(), &below);
        EXPECT_EQ(journal, (Journal { "+below", "-dialog", "-field" }));
        EXPECT_FALSE(dialog.GetFlags() & VWnd::kVisible);
    });
}

TEST_F(FocusTest, FocusInsideAHiddenLowerDialogBringsItUp)
{
    OnDesktop([&] {
        TestWindow dialog(&journal);
        TestWindow button(&journal);
        TestWindow panel(&journal);
        TestWindow prompt(&journal);
        // Flags 0: the dialog is created hidden.
        dialog.Create("dialog", VRec(0, 0, 5, 2), nullptr, 0, 0);
        button.Create("button", VRec(0, 0, 2, 1), &dialog, VWnd::kVisible, 0);
        panel.Create("panel", VRec(0, 0, 10, 4), nullptr, VWnd::kVisible, 0);
        prompt.Create("prompt", VRec(0, 3, 10, 1), &panel, VWnd::kVisible, 0);
        panel.SetFocus(1);
        journal.clear();
        button.SetFocus(1);
        EXPECT_EQ(VDesktop::GetFocus(), &button);
        EXPECT_TRUE(dialog.GetFlags() & VWnd::kVisible);
        // Expected order: the button gains the focus, the panel and its prompt lose it, and only
        // then is the dialog recorded as gaining it.
        EXPECT_EQ(journal, (Journal { "+button", "-panel", "-prompt", "+dialog" }));
    });
}

TEST_F(FocusTest, ShowingAWindowOnTopTellsTheOldFocusItLostIt)
{
    OnDesktop([&] {
        TestWindow dialog(&journal);
        TestWindow hidden(&journal);
        TestWindow field(&journal);
        dialog.Create("dialog", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        hidden.Create("hidden", VRec(0, 0, 2, 1), &dialog, 0, 0);
        field.Create("field", VRec(0, 1, 2, 1), &dialog, VWnd::kVisible, 0);
        // Focusing the dialog passes the focus to field, its only visible child, as the "-field"
        // entry below bears out.
        dialog.SetFocus(1);
        journal.clear();
        hidden.Show(1);
        EXPECT_EQ(VDesktop::GetFocus(), &hidden);
        EXPECT_EQ(journal, (Journal { "+hidden", "-field" }));
    });
}

TEST_F(FocusTest, HasFocusHoldsForTheChainOnly)
{
    OnDesktop([&] {
        TestWindow dialog(&journal);
        TestWindow field(&journal);
        TestWindow other(&journal);
        other.Create("other", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        dialog.Create("dialog", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        field.Create("field", VRec(0, 0, 5, 1), &dialog, VWnd::kVisible, 0);
        field.SetFocus(1);
        // HasFocus is 1 for the focused window and for its parent, but not for a sibling outside
        // that chain.
        EXPECT_EQ(field.HasFocus(), 1);
        EXPECT_EQ(dialog.HasFocus(), 1);
        EXPECT_EQ(other.HasFocus(), 0);
    });
}

TEST_F(FocusTest, MovingAWindowMovesItsSubtree)
{
    OnDesktop([&] {
        TestWindow dialog(&journal, U'd');
        TestWindow field(&journal, U'f');
        dialog.Create("dialog", VRec(0, 0, 4, 2), nullptr, VWnd::kVisible, 0);
        field.Create("field", VRec(1, 1, 2, 1), &dialog, VWnd::kVisible, 0);
        dialog.SetFocus(1);
        dialog.Move(VRec(5, 2, 4, 2));
        // The absolute rectangle is the dialog's new origin (5,2) plus the field's offset (1,1).
        // The rectangle relative to the parent stays as created.
        EXPECT_EQ(field.GetAbsRect(), VRec(6, 3, 2, 1));
        VRec rect;
        field.GetRect(&rect);
        EXPECT_EQ(rect, VRec(1, 1, 2, 1));
        // Rows 2 and 3, columns 5 to 8, now show the dialog, with the field at columns 6 and 7 of
        // row 3.
        EXPECT_EQ(console.Text(), "          \n          \n     dddd \n     dffd \n");
    });
}

TEST_F(FocusTest, DestroyKeepsOrderNumbersDenseAndDetaches)
{
    OnDesktop([&] {
        TestWindow a(&journal);
        TestWindow b(&journal);
        TestWindow c(&journal);
        a.Create("a", VRec(0, 0, 1, 1), nullptr, VWnd::kVisible, 0);
        b.Create("b", VRec(0, 0, 1, 1), nullptr, VWnd::kVisible, 0);
        c.Create("c", VRec(0, 0, 1, 1), nullptr, VWnd::kVisible, 0);
        int orderA = a.GetOrder();
        EXPECT_EQ(b.Destroy(), 0);
        EXPECT_EQ(b.IsInTree(), 0);
        EXPECT_EQ(a.GetOrder(), orderA);
        // After b goes, c takes b's order number, so the numbers stay without gaps.
        EXPECT_EQ(c.GetOrder(), orderA + 1);
        EXPECT_EQ(b.Destroy(), 0) << "a detached window has nothing to destroy";
    });
}

TEST_F(FocusTest, AChildThatRefusesKeepsItsParentInTheTree)
{
    OnDesktop([&] {
        TestWindow dialog(&journal);
        TestWindow stubborn(&journal);
        TestWindow willing(&journal);
        dialog.Create("dialog", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        willing.Create("willing", VRec(0, 0, 1, 1), &dialog, VWnd::kVisible, 0);
        stubborn.Create("stubborn", VRec(0, 0, 1, 1), &dialog, VWnd::kVisible, 0);
        stubborn.refuseDestroy = true;
        // A return of 1 means the destroy did not finish. Both the dialog and its other child stay
        // in the tree until stubborn agrees, and then the same call returns 0 and removes them.
        EXPECT_EQ(dialog.Destroy(), 1);
        EXPECT_EQ(dialog.IsInTree(), 1);
        EXPECT_EQ(willing.IsInTree(), 1) << "children after the refusing one stay";
        stubborn.refuseDestroy = false;
        EXPECT_EQ(dialog.Destroy(), 0);
        EXPECT_EQ(willing.IsInTree(), 0);
    });
}

TEST_F(FocusTest, SetFlagsShowsThroughShow)
{
    OnDesktop([&] {
        TestWindow panel(&journal);
        TestWindow dialog(&journal, U'd');
        panel.Create("panel", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        panel.SetFocus(1);
        dialog.Create("dialog", VRec(0, 0, 2, 1), nullptr, VWnd::kListed, 0);
        journal.clear();
        // Focusing the hidden dialog shows it, as in the hidden-dialog test above. SetFlags
        // without kVisible then hides it the way Show(0) does, so the focus returns to panel.
        dialog.SetFocus(1);
        dialog.SetFlags(VWnd::kListed);
        EXPECT_EQ(VDesktop::GetFocus(), &panel);
        EXPECT_EQ(dialog.GetFlags(), VWnd::kListed);
        EXPECT_EQ(console.At(0, 0).ch, U'.');
    });
}

TEST_F(FocusTest, OwnerReceivesCommandsAndDefaultsToTheParent)
{
    OnDesktop([&] {
        TestWindow dialog(&journal);
        TestWindow button(&journal);
        dialog.Create("dialog", VRec(0, 0, 5, 2), nullptr, VWnd::kVisible, 0);
        button.Create("button", VRec(0, 0, 2, 1), &dialog, VWnd::kVisible, 7);
        // The qualified call runs VWnd's own OnCommand, not a TestWindow override. With no owner
        // given, the button's id 7 reaches its parent.
        button.VWnd::OnCommand(7);
        EXPECT_EQ(dialog.commands, std::vector<int> { 7 });
    });
}

TEST_F(FocusTest, CreatingTwiceOrWithoutADesktopFails)
{
    TestWindow loose(&journal);
    // With no desktop running, Create fails with -1.
    EXPECT_EQ(loose.Create("x", VRec(0, 0, 1, 1), nullptr, VWnd::kVisible, 0), -1);
    OnDesktop([&] {
        TestWindow once(&journal);
        EXPECT_EQ(once.Create("once", VRec(0, 0, 1, 1), nullptr, 0, 0), 0);
        // A second Create on the same window fails and leaves the first text in place.
        EXPECT_EQ(once.Create("again", VRec(0, 0, 1, 1), nullptr, 0, 0), -1);
        EXPECT_STREQ(once.GetText(), "once");
    });
}

} // namespace
