// Modal loops: nested on the user-interface thread, waiting on workers.
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using uitest::KeyValue;
using uitest::RecordingConsole;
using uitest::RunDesktop;
using uitest::RunLoop;
using uitest::TestWindow;

// Each test gets its own 10 × 4 console, the size of the base window the tests create, and starts
// with the desktop hooks reset so that none set by another test reaches these loops.
class ModalTest : public ::testing::Test {
protected:
    void SetUp() override { desktop::Hooks() = {}; }

    RecordingConsole console { 10, 4 };
};

TEST_F(ModalTest, ANestedLoopDeliversKeysUntilEndModal)
{
    int result = 0;
    RunDesktop([&] {
        TestWindow base(nullptr);
        TestWindow dialog(nullptr);
        base.Create("", VRec(0, 0, 10, 4), nullptr, VWnd::kVisible, 0);
        dialog.Create("", VRec(1, 1, 5, 2), nullptr, 0, 0);
        dialog.onKey = [&](KeyEvent key) {
            if (key.Code() == Key::Enter)
                dialog.EndModal(5);
        };
        // The keys are queued before DoModal starts, so it is the nested loop that reads them.
        console.Key(KeyValue('a', 0, 'a'), U'a');
        console.Key(KeyValue(Key::Enter));
        console.Key(KeyValue('b', 0, 'b'), U'b');
        result = dialog.DoModal();
        // Only 'a' and Enter reach the dialog: Enter ends the loop with 5 before 'b' is read, and
        // no key falls through to the window below.
        EXPECT_EQ(dialog.keys.size(), 2u);
        EXPECT_TRUE(base.keys.empty());
        EXPECT_EQ(VDesktop::GetFocus(), &dialog);
    });
    EXPECT_EQ(result, 5);
}

// EndModal(3) comes first, yet the result is -1, so destroying the window decides what DoModal
// returns.
TEST_F(ModalTest, DestroyingTheWindowEndsItsLoopWithMinusOne)
{
    int result = 0;
    RunDesktop([&] {
        TestWindow base(nullptr);
        TestWindow dialog(nullptr);
        base.Create("", VRec(0, 0, 10, 4), nullptr, VWnd::kVisible, 0);
        dialog.Create("", VRec(1, 1, 5, 2), nullptr, 0, 0);
        dialog.onKey = [&](KeyEvent) {
            dialog.EndModal(3);
            dialog.Destroy();
        };
        console.Key(KeyValue(Key::Esc));
        result = dialog.DoModal();
    });
    EXPECT_EQ(result, -1);
}

// The window was never created, so DoModal returns -1 at once instead of running a loop.
TEST_F(ModalTest, AWindowOutsideTheTreeDoesNotWait)
{
    TestWindow loose(nullptr);
    EXPECT_EQ(loose.DoModal(), -1);
}

// No key is ever queued, so the console runs out of input, the loop ends and DoModal reports -1.
TEST_F(ModalTest, TheLoopEndingWithTheConsoleEndsNoDialog)
{
    int result = 0;
    RunDesktop([&] {
        TestWindow base(nullptr);
        TestWindow dialog(nullptr);
        base.Create("", VRec(0, 0, 10, 4), nullptr, VWnd::kVisible, 0);
        dialog.Create("", VRec(1, 1, 5, 2), nullptr, 0, 0);
        result = dialog.DoModal();
    });
    EXPECT_EQ(result, -1);
}

// A progress dialog runs on the user-interface thread until the worker
// doing the job ends it; the loop is woken to notice.
TEST_F(ModalTest, AWorkerEndsADialogTheLoopRuns)
{
    int result = 0;
    // This gives the console a large idle allowance, so the loop keeps waiting for the worker
    // instead of ending for lack of input as in the test above.
    console.idleLeft = 1 << 30;
    RunDesktop([&] {
        TestWindow base(nullptr);
        TestWindow progress(nullptr);
        base.Create("", VRec(0, 0, 10, 4), nullptr, VWnd::kVisible, 0);
        progress.Create("", VRec(1, 1, 5, 2), nullptr, 0, 0);
        std::thread job([&] { progress.EndModal(9); });
        result = progress.DoModal();
        job.join();
    });
    EXPECT_EQ(result, 9);
    // EndModal, called from the worker thread, woke the console's wait at least once.
    EXPECT_GE(console.wakes.load(), 1);
}

// A worker's dialog is served by the user-interface thread's loop: keys go
// to it while the worker waits, and its result reaches the worker.
TEST_F(ModalTest, AWorkerWaitsWhileTheLoopServesItsDialog)
{
    int workerResult = 0;
    std::vector<uint32_t> seenByBase;
    console.idleLeft = 1 << 30;
    std::thread worker;
    TestWindow base(nullptr);
    TestWindow other(nullptr);
    TestWindow dialog(nullptr, U'D');
    // Atomic because the worker sets it while onWait reads it on the user-interface thread.
    std::atomic<bool> finished { false };
    bool typed = false;
    int rc = RunLoop([&] {
        base.Create("", VRec(0, 0, 10, 4), nullptr, VWnd::kVisible, 0);
        other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
        base.SetFocus(1);
        dialog.onKey = [&](KeyEvent key) {
            if (key.Code() == Key::Enter)
                dialog.EndModal(7);
        };
        worker = std::thread([&] {
            // The dialog is created and run modally on the worker thread, while RunLoop on this
            // thread delivers its keys.
            dialog.Create("", VRec(2, 1, 3, 2), nullptr, 0, 0);
            workerResult = dialog.DoModal();
            dialog.Destroy();
            finished = true;
        });
        // Runs while the console waits for input: once the dialog holds the focus, it types 'x'
        // and Enter a single time, and Enter ends the dialog with 7.
        console.onWait = [&] {
            if (!typed && VDesktop::GetFocus() == &dialog) {
                typed = true;
                console.Key(KeyValue('x', 0, 'x'), U'x');
                console.Key(KeyValue(Key::Enter));
            }
            // After the worker is done, 'z' is queued and the base's handler is replaced, so that
            // key, read later, quits the loop.
            if (finished) {
                console.Key(KeyValue('z', 0, 'z'), U'z');
                finished = false;
                base.onKey = [&](KeyEvent) { VDesktop::Quit(1); };
            }
        };
    });
    worker.join();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(workerResult, 7);
    EXPECT_EQ(dialog.keys.size(), 2u);
    ASSERT_EQ(base.keys.size(), 1u) << "after the dialog, keys go back to the window below";
    // Cell (2, 1) lies inside the dialog's rectangle, so finding the base's dot there shows the
    // dialog's cells were removed.
    EXPECT_EQ(console.At(2, 1).ch, U'.') << "the dialog was drawn and taken away";
}

} // namespace
