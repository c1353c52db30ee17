// What the viewer's dialogs share: their text field.
#pragma once

#include "ui/DialogRun.h"

#include <cstdint>

namespace viewer_dialog {

// The text field of the search, go-to and code-page dialogs.
inline constexpr uint32_t kField = 202;

} // namespace viewer_dialog
