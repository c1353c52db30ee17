/*
 * Reads a module's entries into a reference-counted Block, then turns them into filtered, sorted
 * rows with their totals and selection. Fetch first looks for a block that another listing of the
 * same module-0 directory offered inside an open SharingScope, and otherwise lists anew; the
 * Block's destructor gives the entries back when the last holder lets go. Rows are remembered in
 * the block through a weak pointer, so listings of the same entries in the same order hold one
 * RowList. Select and Reselect call Unshare before writing, which copies the entries into m_own
 * and remaps the rows; Records is built lazily and dropped after every change.
 */
#include "panels/PanelListing.h"

#include "fsmodule/FsListing.h"
#include "fsmodule/FsModule.h"
#include "panels/EntryOrder.h"
#include "panels/EntryText.h"
#include "platform/Text.h"

#include <cstdlib>
#include <cstring>

namespace {

// Find's case-insensitive pass compares these upper-cased copies, so the row's own name is never
// changed.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    Text::UpperInPlace(upper.data(), upper.size());
    return upper;
}

// The module's own comparison, else module 0's.
VCompareFn ComparisonOf(const PluginRecord& module)
{
    // local is read only when PluginGet returned 0, since only then was it filled.
    PluginRecord local;
    if (module.VCompare == nullptr && PluginGet(0, &local) == 0 && local.VCompare != nullptr)
        return local.VCompare;
    // When neither this module nor module 0 has a comparison, CompareNames is used.
    return module.VCompare != nullptr ? module.VCompare : CompareNames;
}

// Module 0's listings are the ones shared: they are plain data, and giving
// them back does not depend on the instance that made them.
bool Shareable(const PluginRecord& module) { return module.VFindFiles == FS_VFindFiles; }

// The number of SharingScope objects now open; scopes may nest, and offered blocks are cleared
// only when the count returns to zero.
int g_sharingScopes = 0;

} // namespace

// What the module gave, given back when the last listing holding it lets go.
struct PanelListing::Block {
    PluginRecord module;
    VInstance instance;
    // When count is positive, exactly one of entries and local is non-null, and local decides how
    // the destructor gives them back.
    FileEntry* entries; // a module's records
    FsListEntry* local; // or module 0's own
    int count;
    std::string directory; // of a listing offered for sharing
    // The rows last made of these entries, while a listing holds them.
    std::weak_ptr<const RowList> arranged;
    Order order;
    VCompareFn compare = nullptr;

    // Cached rows are reused only when all three Order fields and the comparison match;
    // {false,1,false} against {false,1,true} differs in reversed and gives null.
    std::shared_ptr<const RowList> Arranged(const Order& wanted, VCompareFn by) const
    {
        bool same = wanted.showHidden == order.showHidden && wanted.mode == order.mode
            && wanted.reversed == order.reversed && by == compare;
        return same ? arranged.lock() : nullptr;
    }

    ~Block()
    {
        if (local != nullptr)
            FsListClose(local);
        else if (module.VFindClose != nullptr)
            module.VFindClose(instance, entries, count);
    }
};

namespace {

// The listings offered while a sharing scope is open.
std::vector<std::weak_ptr<void>>& OfferedBlocks()
{
    // Weak pointers, so offering never keeps a block alive; expired ones stay listed until the
    // last scope closes, and Offered skips them because lock gives null.
    static std::vector<std::weak_ptr<void>> blocks;
    return blocks;
}

} // namespace

PanelListing::SharingScope::SharingScope() { ++g_sharingScopes; }

PanelListing::SharingScope::~SharingScope()
{
    // Clearing here means the next Fetch outside any scope reads the disk again.
    if (--g_sharingScopes == 0)
        OfferedBlocks().clear();
}

PanelListing::~PanelListing() { Release(); }

std::shared_ptr<PanelListing::Block> PanelListing::Offered(
    const PluginRecord& module, VInstance instance)
{
    if (g_sharingScopes == 0 || !Shareable(module))
        return nullptr;
    // The match is by the instance's directory string, not by the instance, so two instances
    // showing one directory share; the first live match wins.
    std::string directory = FS_VGetDirectory(instance);
    for (const std::weak_ptr<void>& offered : OfferedBlocks()) {
        auto block = std::static_pointer_cast<Block>(offered.lock());
        if (block != nullptr && block->directory == directory)
            return block;
    }
    return nullptr;
}

std::shared_ptr<PanelListing::Block> PanelListing::List(
    const PluginRecord& module, VInstance instance)
{
    FileEntry* entries = nullptr;
    FsListEntry* local = nullptr;
    int count = 0;
    bool listed = false;
    // Module 0 lists into its compact records through FsListFiles; other modules list FileEntry
    // records through VFindFiles; a module without VFindFiles, or a null instance, leaves listed
    // false.
    if (Shareable(module))
        listed = FsListFiles(instance, &local, &count, 0) == 0;
    else if (module.VFindFiles != nullptr && instance != nullptr)
        listed = module.VFindFiles(instance, &entries, &count, 0) == 0;
    // A count of 0 with no arrays is accepted as an empty listing; a negative count, or a positive
    // one with no array, is refused.
    if (!listed || count < 0 || (count > 0 && entries == nullptr && local == nullptr))
        return nullptr;
    // Made in place: a copy of a block would give its entries back twice.
    std::shared_ptr<Block> block(new Block { module, instance, entries, local, count, {}, {}, {} });
    // Only blocks made while a scope is open are offered, tagged with the directory that Offered
    // compares.
    if (g_sharingScopes > 0 && Shareable(module)) {
        block->directory = FS_VGetDirectory(instance);
        OfferedBlocks().push_back(block);
    }
    return block;
}

bool PanelListing::Fetch(const PluginRecord& module, VInstance instance, bool keepSelection)
{
    // The names are read before Release, which drops the entries they are read from.
    Names selected = keepSelection ? SelectedNames() : Names {};
    // Released first, so a failed listing leaves nothing held.
    Release();
    std::shared_ptr<Block> block = Offered(module, instance);
    if (block == nullptr)
        block = List(module, instance);
    if (block == nullptr)
        return false;
    m_module = module;
    m_instance = instance;
    m_block = std::move(block);
    m_local = m_block->local != nullptr;
    m_entries = m_local ? static_cast<void*>(m_block->local) : m_block->entries;
    m_entryCount = m_block->count;
    m_listed = true;
    // This runs before any Arrange, so there are no rows yet; if the block is shared, Reselect
    // unshares it before writing.
    Reselect(selected);
    return true;
}

void PanelListing::Release()
{
    // Records and rows point into the entries, so they go before the block that may give those
    // entries back.
    m_records.reset();
    m_rows.reset();
    m_block.reset();
    free(m_own);
    m_own = nullptr;
    m_entries = nullptr;
    m_entryCount = 0;
    m_local = false;
    m_listed = false;
    m_totals = {};
}

PanelEntry PanelListing::EntryAt(int index) const
{
    if (m_local)
        return PanelEntry(static_cast<FsListEntry*>(m_entries) + index);
    return PanelEntry(static_cast<FileEntry*>(m_entries) + index);
}

size_t PanelListing::EntryBytes() const
{
    return m_local ? sizeof(FsListEntry) : sizeof(FileEntry);
}

void PanelListing::Arrange(const Order& order)
{
    m_records.reset();
    VCompareFn compare = ComparisonOf(m_module);
    // Rows may be reused from the block, or stored in it, only while the entries are still the
    // block's; rows over an own copy point at other memory.
    bool pristine = m_block != nullptr && m_own == nullptr;
    m_rows = pristine ? m_block->Arranged(order, compare) : nullptr;
    if (m_rows == nullptr) {
        auto rows = std::make_shared<RowList>();
        rows->reserve(static_cast<size_t>(m_entryCount));
        for (int i = 0; i < m_entryCount; ++i) {
            PanelEntry entry = EntryAt(i);
            // ".." passes the filter even when it is marked hidden.
            if (order.showHidden || !(entry.Attributes() & kFileHidden) || entry.IsParent())
                rows->push_back(entry);
        }
        SortEntries(*rows, compare, order.mode, order.reversed);
        m_rows = rows;
        if (pristine) {
            m_block->arranged = m_rows;
            m_block->order = order;
            m_block->compare = compare;
        }
    }
    // Totals are counted again from the new rows; selection flags live in the entries, so they
    // survive re-arranging.
    CountTotals();
}

void PanelListing::CountTotals()
{
    m_totals = {};
    // Only rows are counted: a hidden 1000-byte file raises the bytes from 86 to 1086 only when
    // hidden entries are shown.
    for (PanelEntry entry : *this) {
        if (entry.IsParent())
            continue;
        (entry.IsDirectory() ? m_totals.directories : m_totals.files) += 1;
        m_totals.bytes += entry.FileSize();
        if (entry.IsSelected()) {
            ++m_totals.selected;
            m_totals.selectedBytes += entry.FileSize();
        }
    }
}

bool PanelListing::IsSelected(int row) const { return (*this)[row].IsSelected(); }

bool PanelListing::Select(int row, bool selected)
{
    // Nothing changes for "..", for a row already in the wanted state, or when Unshare ran out of
    // memory.
    if ((*this)[row].IsParent() || selected == IsSelected(row) || !Unshare())
        return false;
    m_records.reset();
    // The row is read again after Unshare, which may have remapped it to the own copy.
    PanelEntry entry = (*this)[row];
    if (selected) {
        ++m_totals.selected;
        m_totals.selectedBytes += entry.FileSize();
        entry.SetPanelFlags(entry.PanelFlags() | kFileSelected);
    } else {
        --m_totals.selected;
        m_totals.selectedBytes -= entry.FileSize();
        entry.SetPanelFlags(entry.PanelFlags() & ~kFileSelected);
    }
    return true;
}

void PanelListing::SetSize(PanelEntry entry, uint64_t bytes)
{
    // Records made earlier copied the old size, so they are dropped.
    m_records.reset();
    entry.SetFileSize(bytes);
}

FileEntry* const* PanelListing::Records() const
{
    if (m_records == nullptr) {
        auto made = std::make_unique<RecordList>();
        made->rows.reserve(RowSpan().size());
        // Module 0's records are converted first and their addresses taken only after the vector
        // is filled, so no pointer is invalidated; other modules' records are pointed at directly.
        if (m_local) {
            made->records.reserve(RowSpan().size());
            for (PanelEntry entry : *this)
                made->records.push_back(entry.ToRecord());
            for (FileEntry& record : made->records)
                made->rows.push_back(&record);
        } else {
            for (PanelEntry entry : *this)
                made->rows.push_back(entry.ModuleRecord());
        }
        m_records = std::move(made);
    }
    return m_records->rows.data();
}

PanelListing::Names PanelListing::SelectedNames() const
{
    Names names;
    // All entries are walked, not rows, so selected hidden names are kept too.
    for (int i = 0; i < m_entryCount; ++i) {
        if (EntryAt(i).IsSelected())
            names.emplace(EntryAt(i).Name());
    }
    return names;
}

void PanelListing::Reselect(const Names& names)
{
    if (names.empty() || !Unshare())
        return;
    m_records.reset();
    for (int i = 0; i < m_entryCount; ++i) {
        PanelEntry entry = EntryAt(i);
        // ".." is never selected again.
        if (!entry.IsParent() && names.contains(std::string(entry.Name())))
            entry.SetPanelFlags(entry.PanelFlags() | kFileSelected);
    }
}

int PanelListing::Find(std::string_view name) const
{
    // Exact names are tried over all rows first: with "..", "Notes", "README", "readme", a search
    // for "ReadMe" finds no exact match and then matches row 2 on its upper-case form.
    for (int row = 0; row < Count(); ++row) {
        if ((*this)[row].Name() == name)
            return row;
    }
    std::string wanted = Upper(name);
    for (int row = 0; row < Count(); ++row) {
        if (Upper((*this)[row].Name()) == wanted)
            return row;
    }
    return -1;
}

bool PanelListing::IsShared() const
{
    if (m_block == nullptr || m_own != nullptr)
        return false;
    // Another listing holds the same block.
    if (m_block.use_count() > 1)
        return true;
    // Otherwise, the block is still offered inside an open scope, where a later Fetch may take it.
    for (const std::weak_ptr<void>& offered : OfferedBlocks()) {
        if (offered.lock() == m_block)
            return true;
    }
    return false;
}

// The copy holds the entries only: their names stay in the block, which
// this listing keeps.
bool PanelListing::Unshare()
{
    if (!IsShared())
        return true;
    size_t bytes = EntryBytes() * static_cast<size_t>(m_entryCount);
    void* own = malloc(bytes);
    // malloc of 0 bytes may give null, which is accepted for an empty listing.
    if (own == nullptr && bytes > 0)
        return false;
    if (bytes > 0)
        memcpy(own, m_entries, bytes);
    // The old base lets each row's offset be turned into an index: a row at 3 × EntryBytes() maps
    // to own entry 3.
    const void* shared = m_entries;
    m_own = own;
    m_entries = own;
    m_records.reset();
    if (m_rows != nullptr) {
        auto rows = std::make_shared<RowList>(*m_rows);
        for (PanelEntry& row : *rows) {
            auto offset
                = static_cast<const char*>(row.Address()) - static_cast<const char*>(shared);
            row = EntryAt(static_cast<int>(static_cast<size_t>(offset) / EntryBytes()));
        }
        // A new RowList, so other listings keep the shared rows and the block's cache still points
        // at them.
        m_rows = rows;
    }
    return true;
}
