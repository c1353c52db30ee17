#include "panels/EntryOrder.h"

#include "fsmodule/FsCompare.h"
#include "panels/EntryText.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace {

// Module 0's names folded once per row for sorting by name or extension, so
// that a comparison reads two short texts in one block instead of folding
// both names again. Small, as the sort moves rows about many times, and
// holding the name's place in the block rather than a pointer, so that the
// block may grow while the rows are made.
struct FoldedRow {
    PanelEntry entry;
    uint32_t offset; // of the folded name in the block
    uint32_t size;
    uint32_t extension; // the size of the text after the last "." that does not start the name
    bool directory;
};

// The rows' folded names, all in one block.
class FoldedNames {
public:
    explicit FoldedNames(const std::string& texts)
        : m_texts(texts.data())
    { }
    std::string_view Name(const FoldedRow& row) const { return { m_texts + row.offset, row.size }; }
    std::string_view Extension(const FoldedRow& row) const
    {
        return { m_texts + row.offset + row.size - row.extension, row.extension };
    }

private:
    const char* m_texts;
};

int Sign(int value) { return (value > 0) - (value < 0); }

// FsCompare's order in modes 1 and 2.
int CompareRows(const FoldedNames& names, const FoldedRow& a, const FoldedRow& b, int mode)
{
    int order = mode == 2 ? Sign(names.Extension(a).compare(names.Extension(b))) : 0;
    if (order == 0)
        order = Sign(names.Name(a).compare(names.Name(b)));
    if (order == 0)
        order = Sign(strcmp(a.entry.NameText(), b.entry.NameText()));
    return order;
}

uint32_t ExtensionSize(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 ? name.size() - dot - 1 : 0;
}

std::vector<FoldedRow> FoldRows(std::span<PanelEntry> entries, std::string& texts)
{
    std::vector<FoldedRow> rows;
    rows.reserve(entries.size());
    for (PanelEntry entry : entries) {
        size_t start = texts.size();
        FsAppendFolded(texts, entry.NameText());
        std::string_view name(texts.data() + start, texts.size() - start);
        rows.push_back({ entry, static_cast<uint32_t>(start), static_cast<uint32_t>(name.size()),
            ExtensionSize(name), entry.IsDirectory() });
    }
    return rows;
}

// The same order as sorting with FsCompare itself.
void SortFolded(std::span<PanelEntry> entries, int mode, bool reversed)
{
    std::string texts;
    std::vector<FoldedRow> rows = FoldRows(entries, texts);
    FoldedNames names(texts);
    std::stable_sort(rows.begin(), rows.end(), [&](const FoldedRow& a, const FoldedRow& b) {
        if (a.directory != b.directory)
            return a.directory;
        int order = CompareRows(names, a, b, mode);
        return reversed ? order > 0 : order < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        entries[i] = rows[i].entry;
}

// The comparison of two rows: the module's on its own records; module 0's
// records read directly, as FsCompare reads FileEntry records.
int CompareEntries(PanelEntry a, PanelEntry b, VCompareFn compare, int mode)
{
    if (compare == FsCompare)
        return FsCompareEntries(a, b, mode);
    if (compare == nullptr)
        return 0;
    if (a.ModuleRecord() != nullptr && b.ModuleRecord() != nullptr)
        return compare(a.ModuleRecord(), b.ModuleRecord(), mode);
    FileEntry first = a.ToRecord();
    FileEntry second = b.ToRecord();
    return compare(&first, &second, mode);
}

} // namespace

void SortEntries(std::vector<PanelEntry>& listing, VCompareFn compare, int mode, bool reversed)
{
    auto parent = std::find_if(
        listing.begin(), listing.end(), [](PanelEntry entry) { return entry.IsParent(); });
    auto rest = listing.begin();
    if (parent != listing.end()) {
        std::rotate(listing.begin(), parent, parent + 1);
        ++rest;
    }
    if (compare == FsCompare && (mode == 1 || mode == 2)) {
        SortFolded(std::span(rest, listing.end()), mode, reversed);
        return;
    }
    // A merge sort: a module's comparison that is not a strict order can
    // only give an odd order, never a read outside the listing.
    std::stable_sort(rest, listing.end(), [=](PanelEntry a, PanelEntry b) {
        bool aDirectory = a.IsDirectory();
        if (aDirectory != b.IsDirectory())
            return aDirectory;
        int order = CompareEntries(a, b, compare, mode);
        return reversed ? order > 0 : order < 0;
    });
}

int CompareNames(const FileEntry* first, const FileEntry* second, int mode)
{
    if (mode == 0)
        return 0;
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const char* a = first->name != nullptr ? first->name : "";
    const char* b = second->name != nullptr ? second->name : "";
    for (;; ++a, ++b) {
        int x = lower(static_cast<unsigned char>(*a));
        int y = lower(static_cast<unsigned char>(*b));
        if (x != y || x == 0)
            return x - y;
    }
}
