// VFilePanel: making directories, deleting, attributes, comparing with
// the partner and counting directory sizes.
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "panels/EntryText.h"
#include "panels/PanelDialog.h"
#include "panels/PanelHost.h"
#include "panels/PanelText.h"
#include "panels/SizeCounter.h"
#include "panels/VFilePanel.h"
#include "platform/FsCore.h"
#include "platform/KeError.h"
#include "res/ResText.h"
#include "ui/V3State.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

#include <unordered_set>

namespace {

constexpr uint32_t kNameText = 203;
constexpr VRec kQuestionRect(-1, -1, 60, 4);
constexpr uint32_t kQuestionFlags = 0x844;

// The check boxes of the attribute dialogs and the bits they show. Only
// read-only can be changed: it is the write permission; the others are
// what the file's kind and name make them.
struct AttributeBox {
    uint32_t id;
    uint32_t bit;
};
constexpr AttributeBox kAttributeBoxes[]
    = { { 1188, kFileArchive }, { 1189, kFileReadOnly }, { 1190, kFileHidden },
          { 1080, kFileSystem }, { 1191, kFileEncrypted }, { 1192, kFileCompressed } };
constexpr uint32_t kReadOnlyBox = 1189;
constexpr int kKeep = 2;

// Puts `text` into the static text `id`, its end when it is too long.
void ShowName(VDlg& dialog, uint32_t id, std::string_view text)
{
    VWnd* control = dialog.GetDlgItem(id);
    int columns = control != nullptr ? control->Width() * std::max(control->Height(), 1) : 40;
    dialog.SetItemText(id, FsFitPath(text, columns).c_str());
}

int BoxState(VDlg& dialog, uint32_t id)
{
    auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(id));
    return box != nullptr ? box->GetState() : kKeep;
}

// Sets or clears read-only on one file; false when the user gives up
// after a failure.
bool SetReadOnly(const std::string& path, bool readOnly)
{
    if (FsSetAttrTime(path.c_str(), readOnly ? kFsReadOnly : 0, 0, 0, 0) == 0)
        return true;
    FsBox box = FsErrorBox(path, KeGetError(), VMsgBox::kOk | VMsgBox::kCancel, VMsgBox::kOk);
    return FsShowBox(box) == static_cast<int>(VMsgBox::kOk);
}

} // namespace

void VFilePanel::MakeDirectoryCommand()
{
    if (m_module.VCreateDirectory == nullptr && !IsLocal())
        return;
    std::string name;
    if (panel_dialog::Run(
            kDlgMakeDirectory, [](VDlg&) {},
            [&](VDlg& dialog) { name = dialog.GetItemText(panel_dialog::kField); })
        && !name.empty())
        MakeDirectory(name.c_str(), 0);
}

void VFilePanel::DeleteCommand()
{
    if (m_module.VDeleteFiles == nullptr && !IsLocal())
        return;
    std::vector<FileEntry> entries = ChosenEntries();
    if (entries.empty() || !ConfirmDelete(entries))
        return;
    const PanelSettings& settings = Settings();
    uint32_t flags = (settings.deleteDirs ? 0 : kOpDeleteNonEmpty)
        | (settings.deleteReadOnly ? 0 : kOpDeleteReadOnly);
    DeleteFiles(entries.data(), static_cast<int>(entries.size()), flags);
}

// One entry is asked about by name; several by their number, and then once
// more in a message box.
bool VFilePanel::ConfirmDelete(const std::vector<FileEntry>& entries)
{
    const PanelSettings& settings = Settings();
    auto none = [](VDlg&) {};
    if (entries.size() == 1) {
        return !settings.deleteFile
            || panel_dialog::Run(
                kDlgDeleteOne,
                [&](VDlg& dialog) { ShowName(dialog, kNameText, EntryName(entries[0])); }, none);
    }
    if (settings.deleteFile
        && !panel_dialog::Run(
            kDlgDeleteMany,
            [&](VDlg& dialog) {
                panel_dialog::ShowCount(dialog, kNameText, static_cast<long long>(entries.size()));
            },
            none))
        return false;
    if (!settings.deleteSelected)
        return true;
    std::string question = ResText(kStrDeleteSelectedQuestion);
    return VMessageBox(nullptr, kQuestionRect, "", question.c_str(), VMsgBox::kYes | VMsgBox::kNo,
               VMsgBox::kYes, kQuestionFlags)
        == static_cast<int>(VMsgBox::kYes);
}

// Read-only is the only attribute that changes: it clears or sets the
// write permission. With several entries, a box left in its third state
// leaves every entry as it was.
void VFilePanel::AttributesCommand()
{
    PanelEntry cursor = CursorEntry();
    if (!IsLocal() || !cursor)
        return;
    std::vector<FileEntry> entries = ChosenEntries();
    if (entries.empty())
        return;
    bool several = m_listing.GetTotals().selected > 0;
    int readOnly = kKeep;
    bool confirmed = panel_dialog::Run(
        several ? kDlgManyAttributes : kDlgAttributes,
        [&](VDlg& dialog) {
            if (!several)
                ShowName(dialog, kNameText, EntryName(entries[0]));
            for (const AttributeBox& box : kAttributeBoxes) {
                if (auto* control = dynamic_cast<V3State*>(dialog.GetDlgItem(box.id)))
                    control->SetState(several ? kKeep : (entries[0].attributes & box.bit) != 0);
            }
        },
        [&](VDlg& dialog) { readOnly = BoxState(dialog, kReadOnlyBox); });
    if (!confirmed || readOnly == kKeep)
        return;
    for (const FileEntry& entry : entries) {
        bool isReadOnly = entry.attributes & kFileReadOnly;
        if (isReadOnly != (readOnly == 1) && !SetReadOnly(PathOf(EntryName(entry)), readOnly == 1))
            break;
    }
    RereadBoth();
}

// Files whose names the other panel lacks become selected, in both panels;
// every other file is unselected. Directories are left as they are.
void VFilePanel::CompareWithPartner()
{
    VFilePanel* partner = FilePartner();
    if (partner == nullptr)
        return;
    auto fileNames = [](const VFilePanel& panel) {
        std::unordered_set<std::string_view> names;
        for (PanelEntry entry : panel.m_listing) {
            if (!entry.IsDirectory())
                names.insert(entry.Name());
        }
        return names;
    };
    std::unordered_set<std::string_view> mine = fileNames(*this);
    std::unordered_set<std::string_view> theirs = fileNames(*partner);
    auto mark = [](VFilePanel& panel, const std::unordered_set<std::string_view>& other) {
        for (int row = 0; row < panel.RowCount(); ++row) {
            PanelEntry entry = panel.m_listing[row];
            if (!IsDirectoryEntry(entry))
                panel.SetSelection(row, other.count(EntryName(entry)) == 0);
        }
    };
    mark(*this, theirs);
    mark(*partner, mine);
    Redraw();
    partner->Redraw();
}

void VFilePanel::SizeCommand()
{
    CalculateSizes(Settings().pauseAfterCalc != 0);
    BuildView();
    Redraw();
}

int64_t VFilePanel::CalculateSizes(bool pause)
{
    if (m_instance == nullptr || m_module.VSetDirectory == nullptr
        || m_module.VGetDirectory == nullptr || m_module.VFindFiles == nullptr)
        return 0;
    // The totals are written into the entries, which must be this panel's.
    if (!m_listing.Unshare())
        return -1;
    // Module 0 marks the links in its listing; a local walk never follows
    // them, and never moves the module's instance.
    bool moduleZero = ListsLocalFiles();
    std::vector<PanelEntry> rows;
    for (int row = 0; row < RowCount(); ++row) {
        if (IsRowSelected(row))
            rows.push_back(m_listing[row]);
    }
    if (rows.empty() && CursorEntry())
        rows.push_back(CursorEntry());
    SizeCounter counter;
    uint64_t total = 0;
    for (PanelEntry entry : rows) {
        bool link = moduleZero && (entry.ModuleFlags() & kFsEntryLink);
        if (entry.IsDirectory() && !entry.IsParent() && !link) {
            std::string name(entry.Name());
            int64_t bytes = moduleZero ? counter.CountLocal(PathOf(name))
                                       : counter.CountInModule(m_module, m_instance, name);
            if (bytes < 0)
                return -1;
            m_listing.SetSize(entry, static_cast<uint64_t>(bytes));
        }
        total += entry.FileSize();
    }
    if (pause && counter.Counted())
        counter.Pause();
    return static_cast<int64_t>(total);
}
