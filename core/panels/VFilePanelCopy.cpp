// VFilePanel: copying and moving (F5, F6, Shift+F5, Shift+F6): the dialog
// that asks where to, and the ways the entries travel: into the partner's
// module, or out of this one to a typed directory, name or mask.
#include "panels/EntryText.h"
#include "panels/LocalInstance.h"
#include "panels/PanelDialog.h"
#include "panels/TemporaryDirectory.h"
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

// The entries an instance lists, ".." not counted; -1 when it lists none.
int CountEntries(const LocalInstance& instance)
{
    FileEntry* listed = nullptr;
    int count = 0;
    if (instance.Module().VFindFiles(instance.Instance(), &listed, &count, kOpQuiet) != 0)
        return -1;
    int entries = 0;
    for (int i = 0; i < count; ++i)
        entries += IsParentEntry(listed[i]) ? 0 : 1;
    instance.Module().VFindClose(instance.Instance(), listed, count);
    return entries;
}

} // namespace

void VFilePanel::CopyCommand(int code)
{
    const FileEntry* cursor = CursorEntry();
    bool selection = m_listing.GetTotals().selected > 0;
    if ((m_module.VGetFiles == nullptr && !IsLocal()) || cursor == nullptr
        || (!selection && IsParentEntry(*cursor)))
        return;
    bool inPlace = code == kCmdMoveInPlace || code == kCmdCopyInPlace;
    VFilePanel* target = inPlace ? nullptr : FilePartner();
    if (target != nullptr && !(target->GetFlags() & kVisible))
        target = nullptr;
    std::string proposal = target != nullptr ? WithEndSlash(target->GetDirectory()) : "";
    bool named = !selection && (target == nullptr || target->IsLocal());
    if (named)
        proposal += LastComponent(EntryName(*cursor));
    // A directory accepted under its own name in the partner goes into the
    // partner: got to that path, a second copy would land inside the first
    // one instead of asking before replacing its files.
    bool directoryIntoPartner = named && target != nullptr && IsDirectoryEntry(*cursor);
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

// The entries go into the partner's instance: put there from a local
// directory, got from this module into a local partner, or carried
// through a temporary directory between two other modules.
void VFilePanel::CopyIntoPartner(VFilePanel& partner, uint32_t flags)
{
    if (!IsLocal() && partner.IsLocal()) {
        std::string directory = partner.GetDirectory();
        GetChosen(directory.c_str(), flags);
        return;
    }
    if (!IsLocal()) {
        CopyBetweenModules(partner, flags);
        return;
    }
    int64_t total = CalculateSizes(false);
    std::vector<FileEntry> entries = ChosenEntries();
    if (total < 0 || entries.empty())
        return;
    if (m_listing.GetTotals().selected == 0)
        total = static_cast<int64_t>(entries[0].FileSize());
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (FileEntry& entry : entries) {
        paths.push_back(PathOf(EntryName(entry)));
        entry.name = paths.back().data();
    }
    partner.PutFiles(
        entries.data(), static_cast<int>(entries.size()), flags, static_cast<uint64_t>(total));
}

// The entries are copied out into a temporary directory and moved from
// there into the partner. A move deletes the originals only once every copy
// has gone into the partner, so that a failed put loses nothing.
void VFilePanel::CopyBetweenModules(VFilePanel& partner, uint32_t flags)
{
    std::vector<FileEntry> chosen = ChosenEntries();
    std::vector<std::string> names;
    for (const FileEntry& entry : chosen)
        names.emplace_back(EntryName(entry));
    TemporaryDirectory directory;
    if (chosen.empty() || !directory.Create()
        || GetChosen(directory.Path().c_str(), flags & ~kOpMove) != 0
        || PutCopies(partner, directory.Path(), flags) != 0 || !(flags & kOpMove))
        return;
    for (size_t i = 0; i < chosen.size(); ++i)
        chosen[i].name = names[i].data();
    DeleteFiles(chosen.data(), static_cast<int>(chosen.size()),
        kOpQuiet | kOpDeleteNonEmpty | kOpDeleteReadOnly);
}

// Moves everything in `directory` into the partner: 0 when nothing is left
// behind.
int VFilePanel::PutCopies(VFilePanel& partner, const std::string& directory, uint32_t flags)
{
    LocalInstance copies(directory.c_str(), flags, this);
    FileEntry* listed = nullptr;
    int count = 0;
    if (copies.Instance() == nullptr
        || copies.Module().VFindFiles(copies.Instance(), &listed, &count, kOpQuiet) != 0)
        return -1;
    std::vector<std::string> paths;
    std::vector<FileEntry> entries;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (IsParentEntry(listed[i]))
            continue;
        paths.push_back(directory + "/" + std::string(EntryName(listed[i])));
        entries.push_back(listed[i]);
        entries.back().name = paths.back().data();
    }
    if (!entries.empty())
        partner.PutFiles(entries.data(), static_cast<int>(entries.size()), flags | kOpMove, 0);
    copies.Module().VFindClose(copies.Instance(), listed, count);
    return CountEntries(copies) == 0 ? 0 : -1;
}
