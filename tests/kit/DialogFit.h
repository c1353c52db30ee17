// Whether a dialog description's texts fit their controls, as the controls
// draw them: a button's caption between its brackets, a check box's after
// its mark, a label's words wrapped into its rows, the title in the frame;
// and every control inside the frame without covering another.
#pragma once

#include "vantor/Res.h"

#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// The columns a text takes on the screen ("~" counted as written).
int DisplayWidth(std::string_view text);

// One line per problem found; empty when everything fits.
std::vector<std::string> DialogFitProblems(const ResDlg& dialog);

} // namespace testkit
