#include "panels/PanelListing.h"

#include "panels/EntryOrder.h"
#include "panels/EntryText.h"
#include "platform/Text.h"

namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    Text::UpperInPlace(upper.data(), upper.size());
    return upper;
}

// The module's own comparison, else module 0's.
VCompareFn ComparisonOf(const PluginRecord& module)
{
    PluginRecord local;
    if (module.VCompare == nullptr && PluginGet(0, &local) == 0 && local.VCompare != nullptr)
        return local.VCompare;
    return module.VCompare != nullptr ? module.VCompare : CompareNames;
}

} // namespace

PanelListing::~PanelListing() { Release(); }

bool PanelListing::Fetch(const PluginRecord& module, VInstance instance, bool keepSelection)
{
    Names selected = keepSelection ? SelectedNames() : Names {};
    Release();
    FileEntry* entries = nullptr;
    int count = 0;
    bool listed = module.VFindFiles != nullptr && instance != nullptr
        && module.VFindFiles(instance, &entries, &count, 0) == 0;
    if (!listed || count < 0 || (count > 0 && entries == nullptr))
        return false;
    m_module = module;
    m_instance = instance;
    m_entries = entries;
    m_entryCount = count;
    m_listed = true;
    Reselect(selected);
    return true;
}

void PanelListing::Release()
{
    m_rows.clear();
    if (m_listed && m_module.VFindClose != nullptr)
        m_module.VFindClose(m_instance, m_entries, m_entryCount);
    m_entries = nullptr;
    m_entryCount = 0;
    m_listed = false;
    m_totals = {};
}

void PanelListing::Arrange(const Order& order)
{
    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(m_entryCount));
    for (int i = 0; i < m_entryCount; ++i) {
        FileEntry& entry = m_entries[i];
        if (order.showHidden || !(entry.attributes & kFileHidden) || IsParentEntry(entry))
            m_rows.push_back(&entry);
    }
    SortEntries(m_rows, ComparisonOf(m_module), order.mode, order.reversed);
    CountTotals();
}

void PanelListing::CountTotals()
{
    m_totals = {};
    for (const FileEntry* entry : m_rows) {
        if (IsParentEntry(*entry))
            continue;
        (IsDirectoryEntry(*entry) ? m_totals.directories : m_totals.files) += 1;
        m_totals.bytes += entry->FileSize();
        if (entry->panelFlags & kFileSelected) {
            ++m_totals.selected;
            m_totals.selectedBytes += entry->FileSize();
        }
    }
}

bool PanelListing::IsSelected(int row) const
{
    return ((*this)[row]->panelFlags & kFileSelected) != 0;
}

bool PanelListing::Select(int row, bool selected)
{
    FileEntry& entry = *(*this)[row];
    if (IsParentEntry(entry) || selected == IsSelected(row))
        return false;
    if (selected) {
        ++m_totals.selected;
        m_totals.selectedBytes += entry.FileSize();
        entry.panelFlags |= kFileSelected;
    } else {
        --m_totals.selected;
        m_totals.selectedBytes -= entry.FileSize();
        entry.panelFlags &= ~kFileSelected;
    }
    return true;
}

PanelListing::Names PanelListing::SelectedNames() const
{
    Names names;
    for (int i = 0; i < m_entryCount; ++i) {
        if (m_entries[i].panelFlags & kFileSelected)
            names.emplace(EntryName(m_entries[i]));
    }
    return names;
}

void PanelListing::Reselect(const Names& names)
{
    if (names.empty())
        return;
    for (int i = 0; i < m_entryCount; ++i) {
        FileEntry& entry = m_entries[i];
        if (!IsParentEntry(entry) && names.contains(std::string(EntryName(entry))))
            entry.panelFlags |= kFileSelected;
    }
}

int PanelListing::Find(std::string_view name) const
{
    for (int row = 0; row < Count(); ++row) {
        if (EntryName(*(*this)[row]) == name)
            return row;
    }
    std::string wanted = Upper(name);
    for (int row = 0; row < Count(); ++row) {
        if (Upper(EntryName(*(*this)[row])) == wanted)
            return row;
    }
    return -1;
}
