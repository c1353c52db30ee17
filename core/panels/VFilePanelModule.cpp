// VFilePanel: the operations it asks of its module (get, put, make
// directory, delete, copy into the partner) and the entries they work on.
#include "panels/EntryText.h"
#include "panels/PanelHost.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "vantor/Fs.h"

class VFilePanel::OperationSide final : public PanelOperations::Side {
public:
    explicit OperationSide(VFilePanel& panel)
        : m_panel(panel)
    { }

    const PluginRecord& Module() const override { return m_panel.m_module; }
    VInstance Instance() const override { return m_panel.m_instance; }
    std::string Directory() const override { return m_panel.GetDirectory(); }
    bool IsLocal() const override { return m_panel.IsLocal(); }
    VFilePanel* Panel() const override { return &m_panel; }
    void Writing() override { m_panel.m_levels.MarkWritten(); }
    // The re-read that follows puts the cursor on the new directory.
    void MadeDirectory(const std::string& name) override
    {
        m_panel.m_cursorName = name;
        m_panel.m_cursor = -1;
    }
    void Ended() override
    {
        m_panel.RereadBoth();
        m_panel.ReturnToActiveDirectory();
    }

private:
    VFilePanel& m_panel;
};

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

int VFilePanel::PutFiles(FileEntry* entries, int count, uint32_t flags, uint64_t totalBytes)
{
    OperationSide side(*this);
    return PanelOperations(side).Put(entries, count, flags, totalBytes);
}

int VFilePanel::MakeDirectory(const char* name, uint32_t flags)
{
    OperationSide side(*this);
    return PanelOperations(side).MakeDirectory(name, flags);
}

int VFilePanel::DeleteFiles(FileEntry* entries, int count, uint32_t flags)
{
    OperationSide side(*this);
    return PanelOperations(side).Delete(entries, count, flags);
}

PanelOperations::Batch VFilePanel::CountChosen()
{
    if (RowCount() == 0)
        return {};
    int64_t total = CalculateSizes(false);
    if (total < 0)
        return {};
    std::vector<FileEntry> entries = ChosenEntries();
    if (!entries.empty() && m_listing.GetTotals().selected == 0)
        total = static_cast<int64_t>(entries[0].FileSize());
    return { std::move(entries), static_cast<uint64_t>(total) };
}

int VFilePanel::GetChosen(const char* destination, uint32_t flags)
{
    OperationSide side(*this);
    return PanelOperations(side).GetBatch(CountChosen(), destination, flags);
}

void VFilePanel::CopyIntoPartner(VFilePanel& partner, uint32_t flags)
{
    OperationSide mine(*this);
    OperationSide theirs(partner);
    PanelOperations into(theirs);
    PanelOperations(mine).CopyInto(into, CountChosen(), flags);
}

std::vector<FileEntry> VFilePanel::ChosenEntries() const
{
    std::vector<FileEntry> chosen;
    for (int row = RowCount() - 1; row >= 0; --row) {
        if (IsRowSelected(row))
            chosen.push_back(m_listing[row].ToRecord());
    }
    PanelEntry cursor = CursorEntry();
    if (chosen.empty() && cursor && !IsParentEntry(cursor))
        chosen.push_back(cursor.ToRecord());
    return chosen;
}

std::string VFilePanel::PathOf(std::string_view name) const
{
    return PanelOperations::PathIn(GetDirectory(), name);
}

VFilePanel* VFilePanel::FilePartner() const { return dynamic_cast<VFilePanel*>(Partner()); }
