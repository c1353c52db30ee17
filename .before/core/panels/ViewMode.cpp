/*
 * Builds the ten starting view modes from a constant table. DefaultViewMode copies the column bit
 * set, the number of panel columns and the twelve widths of entry k into a fresh ViewMode.
 */
#include "panels/PanelHost.h"

namespace {

using namespace ViewColumn;

struct DefaultMode {
    uint32_t columns;
    uint8_t panelColumns;
    // Widths by column bit 0..11.
    uint8_t widths[12];
};

// The layouts a fresh installation starts with.
constexpr DefaultMode kDefaults[10] = {
    { Name | Size | Attributes | Time | Date, 1, { 0, 9, 7, 5, 8 } },
    { Name, 3, {} },
    { Name, 2, {} },
    { Name | Size | Time | Date, 1, { 0, 9, 0, 5, 8 } },
    { Name | Size, 1, { 0, 10 } },
    { Name | Size | Time | Date | CreationTime | CreationDate | AccessTime | AccessDate, 1,
        { 0, 10, 0, 5, 8, 5, 8, 5, 8 } },
    { Name | Description, 1, { 20 } },
    { Name | Description, 1, { 12 } },
    { Name | Size | PlainName, 1, { 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12 } },
    { Name | Size | PackedSize, 1, { 0, 9, 0, 0, 0, 0, 0, 0, 0, 9 } },
};

} // namespace

ViewMode DefaultViewMode(int k)
{
    ViewMode mode;
    // Any k outside 0..9 gets the default-constructed ViewMode instead of a read past kDefaults.
    if (k < 0 || k >= 10)
        return mode;
    mode.columns = kDefaults[k].columns;
    mode.panelColumns = kDefaults[k].panelColumns;
    for (int i = 0; i < 12; ++i)
        mode.widths[i] = kDefaults[k].widths[i];
    return mode;
}
