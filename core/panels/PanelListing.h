// PanelListing: what a file panel lists. It asks the module for the
// entries of its instance's directory, gives them back when done, turns
// them into rows (the hidden ones filtered out, the rest sorted) and keeps
// the totals the information lines show. It knows nothing of painting or
// keys: the panel draws the rows and acts on them through it.
#pragma once

#include "vantor/Plugin.h"

#include <cstdint>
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

    int Count() const { return static_cast<int>(m_rows.size()); }
    FileEntry* operator[](int row) const { return m_rows[static_cast<size_t>(row)]; }
    FileEntry* const* Rows() const { return m_rows.data(); }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }
    const Totals& GetTotals() const { return m_totals; }

    // Selects or unselects a row's entry, keeping the totals; ".." is never
    // selected. False when nothing changed.
    bool Select(int row, bool selected);
    bool IsSelected(int row) const;
    // The names of the selected entries, listed as rows or hidden.
    Names SelectedNames() const;
    // The row showing `name`: the exact name first, else one that differs
    // only in case; -1 when there is none.
    int Find(std::string_view name) const;

private:
    void Reselect(const Names& names);
    void CountTotals();

    PluginRecord m_module {};
    VInstance m_instance = nullptr;
    FileEntry* m_entries = nullptr;
    int m_entryCount = 0;
    bool m_listed = false;
    std::vector<FileEntry*> m_rows;
    Totals m_totals;
};
