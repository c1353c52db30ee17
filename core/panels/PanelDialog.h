// Running a dialog of the language file from a panel command.
#pragma once

#include "panels/PanelText.h"
#include "res/ResIds.h"
#include "ui/DialogRun.h"

#include <string>

namespace panel_dialog {

// The id of the OK button, which also ends the dialogs the panels run.
inline constexpr int kOk = dialog_run::kOk;
// The edit field of the panels' dialogs that ask for a name or a mask.
inline constexpr uint32_t kField = 1007;

// Dialog `number` on the desktop; see dialog_run::Run.
template<typename Dialog = VDlg, typename Prepare, typename Read>
bool Run(DialogId number, Prepare prepare, Read read)
{
    return dialog_run::Run<Dialog>(number, nullptr, prepare, read);
}

// Puts `text` into the edit field `id`, all of it marked, so that typing
// replaces it.
inline void Propose(VDlg& dialog, uint32_t id, const std::string& text)
{
    dialog_run::Propose(dialog, id, text);
}

// The static text `id` holds a count's wording ("Copy %d {item|items}
// to:"); it gets `count` in it.
inline void ShowCount(VDlg& dialog, uint32_t id, long long count)
{
    const char* format = dialog.GetItemText(id);
    dialog.SetItemText(id, FormatCounts(format != nullptr ? format : "%d", { count }).c_str());
}

} // namespace panel_dialog
