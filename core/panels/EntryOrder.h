// The order of the file panel's rows.
#pragma once

#include "panels/PanelEntry.h"
#include "vantor/Plugin.h"

#include <vector>

// Sorts the listing: ".." first, then directories before files, and within
// each by `compare` in `mode` (descending when `reversed`). Rows that
// compare equal keep the module's order. Module 0's own records are
// compared as FsCompare would compare their FileEntry records.
void SortEntries(std::vector<PanelEntry>& listing, VCompareFn compare, int mode, bool reversed);

// Names byte by byte, ignoring the case of ASCII letters: the order of a
// module without a comparison of its own while module 0 has none either.
int CompareNames(const FileEntry* first, const FileEntry* second, int mode);
