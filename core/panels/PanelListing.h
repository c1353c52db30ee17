// PanelListing: what a file panel lists. It asks the module for the
// entries of its instance's directory, gives them back when done, turns
// them into rows (the hidden ones filtered out, the rest sorted) and keeps
// the totals the information lines show. It knows nothing of painting or
// keys: the panel draws the rows and acts on them through it.
//
// Module 0's entries of one directory may be shared by the two panels, when
// both list it within one sharing scope (at start, after an operation): the
// directory is read once and held once. Each listing keeps its own rows,
// order and totals; one that is about to write into shared entries (its
// selection, counted sizes) takes its own copy of them first.
//
// Module 0's entries are held as its own compact records, every other
// module's as the FileEntry records it gave; rows read either (PanelEntry).
#pragma once

#include "panels/PanelEntry.h"
#include "vantor/Plugin.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class PanelListing {
public:
    // What the information lines count, kept up to date with the rows.
    struct Totals {
        long long directories = 0; // ".." not counted
        long long files = 0;
        uint64_t bytes = 0;
        long long selected = 0;
        uint64_t selectedBytes = 0;
    };
    // How the entries become rows.
    struct Order {
        bool showHidden = false;
        int mode = 1; // the module's sort mode
        bool reversed = false;
    };
    using Names = std::unordered_set<std::string>;

    // While one is open, a listing of module 0 is offered to the listings of
    // the same directory that follow; when the last closes, the next
    // listing reads the disk again.
    class SharingScope {
    public:
        SharingScope();
        ~SharingScope();
        SharingScope(const SharingScope&) = delete;
        SharingScope& operator=(const SharingScope&) = delete;
    };

    PanelListing() = default;
    // The entries go back to the module that listed them.
    ~PanelListing();
    PanelListing(const PanelListing&) = delete;
    PanelListing& operator=(const PanelListing&) = delete;

    // Lists `instance`'s directory through `module`, after giving back what
    // was held. With `keepSelection` the names selected before stay selected
    // where they are listed again. False when the module could not list:
    // nothing is held then.
    bool Fetch(const PluginRecord& module, VInstance instance, bool keepSelection = false);
    // Gives the entries back to the module and forgets the rows.
    void Release();
    // The module gave entries that are not given back yet.
    bool IsListed() const { return m_listed; }
    // The instance the entries are of (null when none are held).
    VInstance Instance() const { return m_listed ? m_instance : nullptr; }

    // Makes the rows: every entry but the hidden ones (unless shown; ".." is
    // always there), ".." first, then directories before files, each sorted
    // by the module's comparison (module 0's when it has none); rows that
    // compare equal keep the module's order. Counts the totals.
    void Arrange(const Order& order);

    int Count() const { return static_cast<int>(RowSpan().size()); }
    PanelEntry operator[](int row) const { return RowSpan()[static_cast<size_t>(row)]; }
    const PanelEntry* Rows() const { return RowSpan().data(); }
    auto begin() const { return RowSpan().begin(); }
    auto end() const { return RowSpan().end(); }
    const Totals& GetTotals() const { return m_totals; }

    // Selects or unselects a row's entry, keeping the totals; ".." is never
    // selected. False when nothing changed.
    bool Select(int row, bool selected);
    bool IsSelected(int row) const;
    // Writes a counted size into a row's entry, which must be this
    // listing's own (Unshare).
    void SetSize(PanelEntry entry, uint64_t bytes);
    // The rows as the plug-in interface's records, in row order: made when
    // first asked for, valid until the rows, their order or their entries
    // change (a re-read, a new order, a selection, a size).
    FileEntry* const* Records() const;
    // The names of the selected entries, listed as rows or hidden.
    Names SelectedNames() const;
    // The row showing `name`: the exact name first, else one that differs
    // only in case; -1 when there is none.
    int Find(std::string_view name) const;

    // The entries are another listing's too, or offered to the next one.
    bool IsShared() const;
    // Makes the entries this listing's own before anything is written into
    // them: shared ones are copied (the rows follow). False when memory ran
    // out: nothing may be written then.
    bool Unshare();

private:
    struct Block;
    using RowList = std::vector<PanelEntry>;
    // Made for plug-ins that read a listing of module 0.
    struct RecordList {
        std::vector<FileEntry> records;
        std::vector<FileEntry*> rows;
    };
    std::span<const PanelEntry> RowSpan() const
    {
        return m_rows != nullptr ? std::span<const PanelEntry>(*m_rows)
                                 : std::span<const PanelEntry>();
    }
    PanelEntry EntryAt(int index) const;
    size_t EntryBytes() const;
    static std::shared_ptr<Block> Offered(const PluginRecord& module, VInstance instance);
    static std::shared_ptr<Block> List(const PluginRecord& module, VInstance instance);
    void Reselect(const Names& names);
    void CountTotals();

    PluginRecord m_module {};
    VInstance m_instance = nullptr;
    std::shared_ptr<Block> m_block; // the entries as the module gave them
    void* m_own = nullptr; // this listing's copy of shared entries, or null
    void* m_entries = nullptr; // the block's entries or the own copy
    int m_entryCount = 0;
    bool m_local = false; // the entries are module 0's own records
    bool m_listed = false;
    // Never changed once made: a listing of shared entries in the same
    // order as another holds the other's rows.
    std::shared_ptr<const RowList> m_rows;
    Totals m_totals;
    mutable std::unique_ptr<RecordList> m_records;
};
