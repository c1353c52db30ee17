/*
 * Loads and stores the association tables, each a counted list of mask and command pairs whose key
 * names are built from the table's kind.
 */
#include "app/Associations.h"

#include "app/ConfigSection.h"
#include "app/PromptText.h"

#include <string>

namespace {

// A value outside the enum gives an empty prefix.
const char* KindName(AssocKind kind)
{
    switch (kind) {
    case AssocKind::View: return "View";
    case AssocKind::Edit: return "Edit";
    case AssocKind::File: return "File";
    }
    return "";
}

// Key(AssocKind::View, "Mask", 3) gives "ViewMask3".
std::string Key(AssocKind kind, const char* what, int index)
{
    return KindName(kind) + std::string(what) + std::to_string(index);
}

std::string CountKey(AssocKind kind) { return "num" + std::string(KindName(kind)) + "Assoc"; }

} // namespace

// Names are upper-cased before they are matched, so a mask typed in lower
// case into the store by hand still matches.
std::vector<AssocEntry> LoadAssociations(CfgHandle section, AssocKind kind)
{
    // The count is clamped to 0..kMaxStoredItems, so a negative count gives an empty table; only
    // masks are upper-cased, and commands keep their case.
    int32_t count = ReadCount(section, CountKey(kind).c_str());
    std::vector<AssocEntry> table(count);
    for (int i = 0; i < count; ++i) {
        table[i].mask = UpperCased(ReadSz(section, Key(kind, "Mask", i).c_str(), ""));
        table[i].command = ReadSz(section, Key(kind, "Cmd", i).c_str(), "");
    }
    return table;
}

void StoreAssociations(CfgHandle section, AssocKind kind, const std::vector<AssocEntry>& table)
{
    // Numbered entries past the new count stay in the store; Load never reaches them because it
    // stops at the count.
    CfgSetDw(section, CountKey(kind).c_str(), static_cast<int32_t>(table.size()));
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        CfgSetSz(section, Key(kind, "Mask", i).c_str(), table[i].mask.c_str());
        CfgSetSz(section, Key(kind, "Cmd", i).c_str(), table[i].command.c_str());
    }
}
