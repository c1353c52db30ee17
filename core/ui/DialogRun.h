// Running a dialog of the language file for one question: built, filled,
// run modally, read when it ended with OK, destroyed.
#pragma once

#include "res/ResIds.h"
#include "ui/V3State.h"
#include "vantor/VDlg.h"

#include <string>

namespace dialog_run {

// The id of the OK button, which ends such dialogs.
inline constexpr int kOk = 1;

// Builds dialog `number` as a `Dialog` on `parent` (null: the desktop),
// lets `prepare` fill it, runs it and hands it to `read` when it ended with
// OK. True for OK; false for any other end, and when the language has no
// such dialog.
template<typename Dialog = VDlg, typename Prepare, typename Read>
bool Run(DialogId number, VWnd* parent, Prepare prepare, Read read)
{
    Dialog dialog;
    if (dialog.Create(number, parent, 0) != 0)
        return false;
    prepare(dialog);
    bool ok = dialog.DoModal() == kOk;
    if (ok)
        read(dialog);
    dialog.Destroy();
    return ok;
}

// Puts `text` into the edit field `id`, all of it marked and the cursor
// after it, so that typing replaces it.
inline void Propose(VDlg& dialog, uint32_t id, const std::string& text)
{
    dialog.ProposeItemText(id, text.c_str());
}

// The state of a check box or three-state box (0 when there is none).
inline int CheckState(VDlg& dialog, uint32_t id)
{
    auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(id));
    return box != nullptr ? box->GetState() : 0;
}

inline void SetCheckState(VDlg& dialog, uint32_t id, int state)
{
    if (auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(id)))
        box->SetState(state);
}

} // namespace dialog_run
