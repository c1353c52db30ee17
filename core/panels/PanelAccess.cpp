// What a plug-in may ask of the panel that shows it.
#include "panels/VFilePanel.h"

// Every accessor below answers a null panel with a neutral value instead of calling into it: 0 for
// counts and positions, null for pointers, "" for the directory and -1 for commands.
int VPanelEntryCount(const VFilePanel* panel)
{
    return panel != nullptr ? panel->ListedCount() : 0;
}

FileEntry* const* VPanelEntries(const VFilePanel* panel)
{
    return panel != nullptr ? panel->ListingRecords() : nullptr;
}

int VPanelCurPos(const VFilePanel* panel) { return panel != nullptr ? panel->GetCurPos() : 0; }

const char* VPanelDirectory(const VFilePanel* panel)
{
    return panel != nullptr ? panel->GetDirectory() : "";
}

int VPanelClosePlugin(VFilePanel* panel) { return panel != nullptr ? panel->ClosePlugin(0) : 0; }

VGetFlagsFn VPanelModuleFlags(const VFilePanel* panel)
{
    return panel != nullptr ? panel->Module().VGetFlags : nullptr;
}

VInstance VPanelInstance(const VFilePanel* panel)
{
    return panel != nullptr ? panel->Instance() : nullptr;
}

int VPanelCommand(VFilePanel* panel, int code)
{
    return panel != nullptr ? panel->OnCommand(code) : -1;
}

// Gives -1 when either the panel or its partner is missing; otherwise it gives whatever the
// partner's OnCommand returns for `code`.
int VPanelPartnerCommand(VFilePanel* panel, int code)
{
    VPanel* partner = panel != nullptr ? panel->Partner() : nullptr;
    return partner != nullptr ? partner->OnCommand(code) : -1;
}
