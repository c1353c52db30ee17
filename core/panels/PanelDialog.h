// Running a dialog of the language file from a panel command.
#pragma once

#include "panels/PanelText.h"
#include "res/ResIds.h"
#include "ui/VDlg.h"
#include "ui/VEdit.h"

#include <string>

namespace panel_dialog {

// The id of the OK button, which also ends the dialogs the panels run.
inline constexpr int kOk = 1;
// The edit field of the panels' dialogs that ask for a name or a mask.
inline constexpr uint32_t kField = 1007;

// Builds dialog `number` as a `Dialog`, lets `prepare` fill it, runs it and
// hands it to `read` when it ended with OK. True for OK; false for any other
// end, and when the language has no such dialog.
template<typename Dialog = VDlg, typename Prepare, typename Read>
bool Run(DialogId number, Prepare prepare, Read read)
{
    Dialog dialog;
    if (dialog.Create(number, nullptr, 0) != 0)
        return false;
    prepare(dialog);
    bool ok = dialog.DoModal() == kOk;
    if (ok)
        read(dialog);
    dialog.Destroy();
    return ok;
}

// Puts `text` into the edit field `id`, all of it marked, so that typing
// replaces it.
inline void Propose(VDlg& dialog, uint32_t id, const std::string& text)
{
    dialog.SetItemText(id, text.c_str());
    if (auto* field = dynamic_cast<VEdit*>(dialog.GetDlgItem(id))) {
        field->SetCursorIndex(CharCount(text));
        field->SetSelection(0, -1);
    }
}

} // namespace panel_dialog
