// What the viewer's dialogs share: their text field and check boxes.
#pragma once

#include "ui/DialogRun.h"

#include <cstdint>

namespace viewer_dialog {

// The text field of the search, go-to and code-page dialogs.
inline constexpr uint32_t kField = 202;

// The state of a check box (0 when there is none).
int CheckState(VDlg& dialog, uint32_t id);
void SetCheckState(VDlg& dialog, uint32_t id, int state);

} // namespace viewer_dialog
