/*
 * Lets the user pick an attribute byte from two VColor choosers, one for the foreground and one
 * for the background, and shows it on a sample of characters. Chosen combines them as background ×
 * 16 + foreground. OK ends the modal loop with that value and Cancel ends it with -1. Any other
 * command, such as kMoved from a chooser, redraws the dialog so the sample follows the choice.
 */
#include "ui/VColorDlg.h"

#include "platform/Text.h"
#include "ui/Framework.h"
#include "ui/VColor.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
// The sample: rows height - 5 and height - 4, columns 2 to width - 3.
constexpr int kSampleTop = 5;
constexpr int kSampleRows = 2;
constexpr int kSampleMargin = 2;
constexpr uint8_t kFirstSampleChar = 0x20;

} // namespace

int VColorDlg::CreateColor(uint8_t attr, VWnd* parent)
{
    if (Create(kDialog, parent, 0) != 0)
        return -1;
    if (VColor* foreground = Chooser(kForeground))
        foreground->SetValue(attr & 0x0F);
    if (VColor* background = Chooser(kBackground))
        background->SetValue(attr >> 4);
    return 0;
}

int VColorDlg::OnCommand(int code)
{
    if (code == kOk)
        EndModal(Chosen());
    else if (code == kCancel)
        EndModal(-1);
    else
        Redraw();
    return 0;
}

// The characters from the blank on, in the colours chosen.
int VColorDlg::Paint()
{
    VDlg::Paint();
    int attr = Chosen();
    int top = Height() - kSampleTop;
    int columns = Width() - 2 * kSampleMargin;
    // The sample is skipped when either chooser is missing or when the dialog has no room for it.
    if (attr < 0 || top < 1 || columns <= 0)
        return 0;
    for (int i = 0; i < kSampleRows * columns; ++i) {
        // The characters start at the blank and go up one per cell, row by row. After 0xFF they
        // start again at the blank. Two rows of 32 columns show 0x20 through 0x5F.
        auto ch = static_cast<uint8_t>(kFirstSampleChar + i % (256 - kFirstSampleChar));
        *CellAt(kSampleMargin + i % columns, top + i / columns)
            = Cell { Text::Cp437(ch), static_cast<uint8_t>(attr), 0, 0 };
    }
    return 0;
}

VColor* VColorDlg::Chooser(uint32_t id) { return dynamic_cast<VColor*>(GetDlgItem(id)); }

int VColorDlg::Chosen()
{
    VColor* foreground = Chooser(kForeground);
    VColor* background = Chooser(kBackground);
    if (foreground == nullptr || background == nullptr)
        return -1;
    // With background 1 and foreground 14 this gives 0x1E.
    return background->GetValue() << 4 | foreground->GetValue();
}
