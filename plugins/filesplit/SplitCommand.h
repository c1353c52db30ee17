// The two commands as the user runs them: the dialog, the work with its
// progress window, a message for whatever went wrong, and both panels read
// again.
#pragma once

class VFilePanel;

namespace filesplit {

// Cuts the file under the panel's cursor into pieces.
void RunSplit(VFilePanel* panel);
// Joins the panel's selected files, in the listing's order, into one.
void RunJoin(VFilePanel* panel);

} // namespace filesplit
