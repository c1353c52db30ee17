// VFilePanel: copying and moving (F5, F6, Shift+F5, Shift+F6): the dialog
// that asks where to, and the choice between the partner's module and a
// typed directory, name or mask.
#include "panels/EntryText.h"
#include "panels/PanelDialog.h"
#include "panels/VFilePanel.h"
#include "panels/VFilePanelCopyDlg.h"
#include "res/Commands.h"

#include <algorithm>

namespace {

// A directory as the start of a destination: followed by exactly one "/".
std::string WithEndSlash(std::string directory)
{
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

std::string_view LastComponent(std::string_view name) { return name.substr(name.rfind('/') + 1); }

bool IsMove(int code) { return code == kCmdMove || code == kCmdMoveInPlace; }

} // namespace

void VFilePanel::CopyCommand(int code)
{
    PanelEntry cursor = CursorEntry();
    bool selection = m_listing.GetTotals().selected > 0;
    if ((m_module.VGetFiles == nullptr && !IsLocal()) || !cursor
        || (!selection && IsParentEntry(cursor)))
        return;
    bool inPlace = code == kCmdMoveInPlace || code == kCmdCopyInPlace;
    VFilePanel* target = inPlace ? nullptr : FilePartner();
    if (target != nullptr && !(target->GetFlags() & kVisible))
        target = nullptr;
    std::string proposal = target != nullptr ? WithEndSlash(target->GetDirectory()) : "";
    bool named = !selection && (target == nullptr || target->IsLocal());
    if (named)
        proposal += LastComponent(EntryName(cursor));
    // A directory accepted under its own name in the partner goes into the
    // partner: got to that path, a second copy would land inside the first
    // one instead of asking before replacing its files.
    bool directoryIntoPartner = named && target != nullptr && IsDirectoryEntry(cursor);
    std::string destination;
    bool confirmed = panel_dialog::Run<VCopyDlg>(
        IsMove(code) ? kDlgMove : kDlgCopy,
        [&](VDlg& dialog) {
            panel_dialog::ShowCount(
                dialog, VCopyDlg::kCountText, selection ? m_listing.GetTotals().selected : 1);
            panel_dialog::Propose(dialog, VCopyDlg::kDestination, proposal);
        },
        [&](VDlg& dialog) { destination = dialog.GetItemText(VCopyDlg::kDestination); });
    if (!confirmed)
        return;
    uint32_t flags = IsMove(code) ? kOpMove : 0;
    VFilePanel* partner = FilePartner();
    // An empty destination means the partner only where the dialog offered
    // it; without a destination panel there is nowhere to go.
    if (partner != nullptr
        && ((destination.empty() && target != nullptr)
            || destination == WithEndSlash(partner->GetDirectory())
            || (directoryIntoPartner && destination == proposal)))
        CopyIntoPartner(*partner, flags);
    else if (!destination.empty())
        GetChosen(destination.c_str(), flags);
    else
        return;
    // What was handed to the copy is done with, as in other file managers;
    // the re-read after it keeps every other selection.
    UnselectAll();
}
