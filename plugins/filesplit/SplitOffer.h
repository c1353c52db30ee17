// What the splitter offers in the commands menu for a panel's listing:
// Join when files are selected, else Split for the file under the cursor,
// and nothing on a directory or outside a local directory.
#pragma once

#include "vantor/Plugin.h"

#include <vector>

namespace filesplit {

// The item codes of the commands-menu items.
enum class Offer { None = 0, Split = 1, Join = 2 };

// The selected entries that are files, in the listing's order.
std::vector<const FileEntry*> SelectedFiles(FileEntry* const* entries, int count);

// `cursor` is the index of the entry under the cursor; `local`, whether the
// panel shows a real directory of the local file system.
Offer OfferFor(FileEntry* const* entries, int count, int cursor, bool local);

// The same for a live panel.
Offer OfferFor(const VFilePanel* panel);
// Whether the panel shows a real local directory.
bool ShowsLocalDirectory(const VFilePanel* panel);

} // namespace filesplit
