// What a plug-in may ask of the panel that shows it.
#include "panels/VFilePanel.h"

int VPanelEntryCount(const VFilePanel* panel)
{
    // Each accessor answers a null panel with an empty value: 0 here and for the position, a null
    // array for the entries, "" for the directory.
    return panel != nullptr ? panel->ListedCount() : 0;
}

FileEntry* const* VPanelEntries(const VFilePanel* panel)
{
    return panel != nullptr ? panel->Listing() : nullptr;
}

int VPanelCurPos(const VFilePanel* panel) { return panel != nullptr ? panel->GetCurPos() : 0; }

const char* VPanelDirectory(const VFilePanel* panel)
{
    return panel != nullptr ? panel->GetDirectory() : "";
}

int VPanelClosePlugin(VFilePanel* panel) { return panel != nullptr ? panel->ClosePlugin(0) : 0; }

VGetFlagsFn VPanelModuleFlags(const VFilePanel* panel)
{
    // This is null both when there is no panel and when the shown module lacks VGetFlags, so
    // callers test it before calling.
    return panel != nullptr ? panel->Module().VGetFlags : nullptr;
}

VInstance VPanelInstance(const VFilePanel* panel)
{
    return panel != nullptr ? panel->Instance() : nullptr;
}
