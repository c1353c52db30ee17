// VFilePanel: the operations it asks of its module (get, put, make
// directory, delete), and the entries they work on.
#include "panels/EntryText.h"
#include "panels/LocalInstance.h"
#include "panels/PanelHost.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "vantor/Fs.h"

namespace {

// The entry of the instance's directory that a path made there shows as:
// the first component of a relative path. An absolute path may lead
// anywhere, so it names none.
std::optional<std::string> NameInDirectory(std::string_view path)
{
    if (path.empty() || path[0] == '/')
        return std::nullopt;
    return std::string(path.substr(0, path.find('/')));
}

} // namespace

template<typename Entry, typename Call>
int VFilePanel::RunOperation(Entry PluginRecord::*entry, uint32_t flags, Call call)
{
    int result = -1;
    if (m_module.*entry != nullptr && m_instance != nullptr) {
        result = call(m_module.*entry, m_instance);
    } else if (IsLocal()) {
        LocalInstance helper(GetDirectory(), flags, this);
        if (helper.Instance() == nullptr || helper.Module().*entry == nullptr)
            return -1;
        result = call(helper.Module().*entry, helper.Instance());
    } else {
        return -1;
    }
    RereadBoth();
    ReturnToActiveDirectory();
    return result;
}

// The second panel shares the first one's listing when both show one
// directory: it was read a moment ago.
void VFilePanel::RereadBoth()
{
    PanelListing::SharingScope sharing;
    OnCommand(kCmdReread);
    if (Partner() != nullptr)
        Partner()->OnCommand(kCmdReread);
}

// Module 0 takes the process's current directory wherever its instances
// go, the private ones that resolve a destination too. Once an operation is
// over it is the active panel's again, so that the next command typed and
// the next program started run there.
void VFilePanel::ReturnToActiveDirectory() const
{
    PanelHost* host = PanelHost::Get();
    const VFilePanel* active = host != nullptr ? host->ActivePanel() : nullptr;
    if (active == nullptr)
        active = this;
    if (active->IsLocal())
        FsSetCwd(active->GetDirectory());
}

int VFilePanel::GetFiles(
    FileEntry* entries, int count, const char* destination, uint32_t flags, uint64_t totalBytes)
{
    return RunOperation(&PluginRecord::VGetFiles, flags, [&](VGetFilesFn get, VInstance instance) {
        return get(instance, entries, count, destination, flags, totalBytes);
    });
}

int VFilePanel::PutFiles(FileEntry* entries, int count, uint32_t flags, uint64_t totalBytes)
{
    return RunOperation(&PluginRecord::VPutFiles, flags, [&](VPutFilesFn put, VInstance instance) {
        m_levels.MarkWritten();
        return put(instance, entries, count, flags, totalBytes);
    });
}

int VFilePanel::MakeDirectory(const char* name, uint32_t flags)
{
    return RunOperation(
        &PluginRecord::VCreateDirectory, flags, [&](VCreateDirectoryFn make, VInstance instance) {
            m_levels.MarkWritten();
            int result = make(instance, name, flags);
            // The re-read that follows puts the cursor on the new directory.
            if (std::optional<std::string> made = NameInDirectory(name); made && result == 0) {
                m_cursorName = *made;
                m_cursor = -1;
            }
            return result;
        });
}

int VFilePanel::DeleteFiles(FileEntry* entries, int count, uint32_t flags)
{
    return RunOperation(
        &PluginRecord::VDeleteFiles, flags, [&](VDeleteFilesFn remove, VInstance instance) {
            m_levels.MarkWritten();
            return remove(instance, entries, count, flags);
        });
}

int VFilePanel::GetChosen(const char* destination, uint32_t flags)
{
    if (RowCount() == 0)
        return -1;
    int64_t total = CalculateSizes(false);
    if (total < 0)
        return -1;
    std::vector<FileEntry> entries = ChosenEntries();
    if (entries.empty())
        return -1;
    if (m_listing.GetTotals().selected == 0)
        total = static_cast<int64_t>(entries[0].FileSize());
    return GetFiles(entries.data(), static_cast<int>(entries.size()), destination, flags,
        static_cast<uint64_t>(total));
}

std::vector<FileEntry> VFilePanel::ChosenEntries() const
{
    std::vector<FileEntry> chosen;
    for (int row = RowCount() - 1; row >= 0; --row) {
        if (IsRowSelected(row))
            chosen.push_back(*m_listing[row]);
    }
    const FileEntry* cursor = CursorEntry();
    if (chosen.empty() && cursor != nullptr && !IsParentEntry(*cursor))
        chosen.push_back(*cursor);
    return chosen;
}

std::string VFilePanel::PathOf(std::string_view name) const
{
    std::string path = GetDirectory();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + std::string(name);
}

VFilePanel* VFilePanel::FilePartner() const { return dynamic_cast<VFilePanel*>(Partner()); }
