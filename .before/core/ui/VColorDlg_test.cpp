// The colour dialog: choosing, confirming, cancelling and the sample.
#include "ui/ControlsTestKit.h"
#include "ui/VColor.h"
#include "ui/VColorDlg.h"

namespace {

using namespace uitest;

class ColorDialogTest : public ControlTest {
protected:
    // Runs the dialog with `attr` chosen over a base window, answering with
    // `keys`.
    int Choose(uint8_t attr, std::vector<uint8_t> keys)
    {
        int result = 0;
        RunDesktop([&] {
            TestWindow base(nullptr);
            base.Create("", VRec(0, 0, 40, 16), nullptr, VWnd::kVisible, 0);
            VColorDlg dialog;
            ASSERT_EQ(dialog.CreateColor(attr, nullptr), 0);
            // The keys are queued on the console before DoModal, and the modal loop then reads
            // them in order.
            for (uint8_t key : keys)
                screen.Key(KeyValue(key));
            result = dialog.DoModal();
        });
        return result;
    }

    RecordingConsole screen { 40, 16 };
    LanguageScope language { LanguageScope::English() };
};

TEST_F(ColorDialogTest, ConfirmedGivesBackgroundAndForeground)
{
    // Foreground 0 to 14: three rows down, two right; background 0 to 1.
    std::vector<uint8_t> keys { Key::Down, Key::Down, Key::Down, Key::Right, Key::Right, Key::Tab,
        Key::Right, Key::Enter };
    // Three Downs move the foreground 0 → 4 → 8 → 12 and two Rights move it to 14. Tab moves to
    // the background and Right takes it from 0 to 1. Enter then gives 1 × 16 + 14 = 0x1E.
    EXPECT_EQ(Choose(0x00, keys), 0x1E);
    EXPECT_EQ(Choose(0x1E, { Key::Tab, Key::Tab, Key::Enter }), 0x1E) << "OK as it was";
    // Esc gives -1 even after the choice has moved.
    EXPECT_EQ(Choose(0x1E, { Key::Right, Key::Esc }), -1);
    // Right moves on from OK to Cancel, so Enter cancels here while Tab, Tab, Enter confirms.
    EXPECT_EQ(Choose(0x1E, { Key::Tab, Key::Tab, Key::Right, Key::Enter }), -1) << "Cancel";
}

TEST_F(ColorDialogTest, TheSampleShowsTheChoice)
{
    RunDesktop([&] {
        TestWindow base(nullptr);
        base.Create("", VRec(0, 0, 40, 16), nullptr, VWnd::kVisible, 0);
        VColorDlg dialog;
        dialog.CreateColor(0x1E, nullptr);
        dialog.SetFocus(1);
        auto* foreground = dynamic_cast<VColor*>(dialog.GetDlgItem(VColorDlg::kForeground));
        auto* background = dynamic_cast<VColor*>(dialog.GetDlgItem(VColorDlg::kBackground));
        ASSERT_NE(foreground, nullptr);
        ASSERT_NE(background, nullptr);
        // CreateColor split 0x1E into foreground 14 and background 1.
        EXPECT_EQ(foreground->GetValue(), 14);
        EXPECT_EQ(background->GetValue(), 1);
        // The dialog (36 × 14) sits at (2, 1): the sample is on its rows 9
        // and 10, columns 2 to 33.
        EXPECT_EQ(CellText(screen, 4, 10, 32), " !\"#$%&'()*+,-./0123456789:;<=>?");
        EXPECT_EQ(CellText(screen, 4, 11, 32), "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_");
        // Screen column 3 is dialog column 1, outside the sample, so it keeps the dialog's colour.
        EXPECT_EQ(AttrRow(screen.Attrs(), 10, 3, 3), "70 1e 1e");
        // Screen column 35 is dialog column 33, the last sample cell, and the dialog's colour
        // starts again after it.
        EXPECT_EQ(AttrRow(screen.Attrs(), 11, 35, 2), "1e 70");
        foreground->OnKey(Press(Key::Left));
        // Left takes the foreground from 14 to 13. The kMoved it sends makes the dialog redraw, so
        // the sample becomes 0x1D.
        EXPECT_EQ(AttrRow(screen.Attrs(), 10, 4, 1), "1d") << "redrawn as the choice moves";
    });
}

TEST_F(ColorDialogTest, ALanguageWithoutTheDialog)
{
    // A language whose strings lack the dialog makes Create fail.
    LanguageScope bare(LanguageScope::FromText("strings\n 1 \"Bare\"\nend\n"));
    RunDesktop([&] {
        VColorDlg dialog;
        EXPECT_EQ(dialog.CreateColor(0x1E, nullptr), -1);
        // A dialog whose creation failed is left out of the window tree.
        EXPECT_FALSE(dialog.IsInTree());
    });
}

} // namespace
