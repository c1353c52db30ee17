// Running one of the viewer's dialogs from the language file: the dialog
// is built on the viewer, filled, run, and read when it ended with OK.
#pragma once

#include "res/ResIds.h"
#include "ui/VDlg.h"

#include <string>

namespace viewer_dialog {

inline constexpr int kOk = 1;
// The text field of the search, go-to and code-page dialogs.
inline constexpr uint32_t kField = 202;

// True when the dialog ended with OK, after `read` saw it.
template<typename Prepare, typename Read>
bool Run(DialogId number, VWnd* parent, Prepare prepare, Read read)
{
    VDlg dialog;
    if (dialog.Create(number, parent, 0) != 0)
        return false;
    prepare(dialog);
    bool ok = dialog.DoModal() == kOk;
    if (ok)
        read(dialog);
    dialog.Destroy();
    return ok;
}

// Puts `text` into the field, all of it marked so that typing replaces it.
void Propose(VDlg& dialog, const std::string& text);
// The state of a check box (0 when there is none).
int CheckState(VDlg& dialog, uint32_t id);
void SetCheckState(VDlg& dialog, uint32_t id, int state);

} // namespace viewer_dialog
