// VViewer: the go-to and code-page dialogs, and the helpers all three of
// its dialogs use.
#include "res/ResText.h"
#include "vantor/VMsgBox.h"
#include "viewer/GoToText.h"
#include "viewer/VViewer.h"
#include "viewer/ViewerDialog.h"

#include <climits>

namespace {

constexpr int kUnknownCodePageWidth = 35;

} // namespace

void VViewer::ShowMessage(StringId text, int width)
{
    VMessageBox(this, VRec(-1, -1, width, 5), "", ResText(text).c_str(), VMsgBox::kOk, VMsgBox::kOk,
        VMsgBox::kAlert);
}

// The top goes to the start of the file, then down the lines asked for, or
// to the percentage of the file's size.
void VViewer::GoToDialog()
{
    std::string text;
    if (!dialog_run::Run(
            kDlgGoTo, this, [](VDlg&) {},
            [&](VDlg& dialog) { text = dialog.GetItemText(viewer_dialog::kField); }))
        return;
    GoToTarget target = GoToTarget::Parse(text);
    m_state.top = 0;
    if (target.kind == GoToTarget::Percent) {
        m_state.top
            = static_cast<int64_t>(static_cast<__int128>(m_file.Size()) * target.value / 100);
        return;
    }
    int64_t lines = target.value > 0 ? target.value - 1 : 0;
    LinesDown(static_cast<int>(std::min<int64_t>(lines, INT_MAX)));
}

// 0 and 1200 are UTF-16LE; any other number must be a code page the
// program can read, else the code page stays and a message says why.
void VViewer::CodePageDialog()
{
    std::string text;
    int shown
        = m_state.codePage == TextCodec::kUnicode ? TextCodec::kUnicodeAlias : m_state.codePage;
    if (!dialog_run::Run(
            kDlgCodePage, this,
            [&](VDlg& dialog) {
                dialog_run::Propose(dialog, viewer_dialog::kField, std::to_string(shown));
            },
            [&](VDlg& dialog) { text = dialog.GetItemText(viewer_dialog::kField); }))
        return;
    ParsedNumber number = ParsedNumber::Read(text, 10);
    if (!number.ok || number.value < 0 || number.value > INT_MAX
        || !TextCodec::IsKnown(static_cast<int>(number.value))) {
        ShowMessage(kStrCodePageUnknown, kUnknownCodePageWidth);
        return;
    }
    m_state.codePage = TextCodec(static_cast<int>(number.value)).CodePage();
}
