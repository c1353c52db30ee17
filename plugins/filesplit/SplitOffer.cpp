/*
 * Decides which command the commands menu offers for a listing and collects its selected files.
 * The panel overload reads the listing, cursor and local flag from the live panel and defers to
 * the plain overload, which the tests drive directly.
 */
#include "SplitOffer.h"

namespace filesplit {

namespace {

bool IsFile(const FileEntry* entry)
{
    return entry != nullptr && (entry->attributes & kFileDirectory) == 0;
}

} // namespace

std::vector<const FileEntry*> SelectedFiles(FileEntry* const* entries, int count)
{
    std::vector<const FileEntry*> files;
    for (int i = 0; entries != nullptr && i < count; ++i) {
        if (IsFile(entries[i]) && (entries[i]->panelFlags & kFileSelected) != 0)
            files.push_back(entries[i]);
    }
    return files;
}

Offer OfferFor(FileEntry* const* entries, int count, int cursor, bool local)
{
    if (!local || entries == nullptr)
        return Offer::None;
    // A selection wins over the cursor, and selected directories are ignored, so selecting only
    // directories still lets the cursor's file be split.
    if (!SelectedFiles(entries, count).empty())
        return Offer::Join;
    if (cursor < 0 || cursor >= count || !IsFile(entries[cursor]))
        return Offer::None;
    return Offer::Split;
}

bool ShowsLocalDirectory(const VFilePanel* panel)
{
    VGetFlagsFn flags = VPanelModuleFlags(panel);
    return flags != nullptr && (flags(VPanelInstance(panel)) & 1) != 0;
}

Offer OfferFor(const VFilePanel* panel)
{
    return OfferFor(VPanelEntries(panel), VPanelEntryCount(panel), VPanelCurPos(panel),
        ShowsLocalDirectory(panel));
}

} // namespace filesplit
