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
// both names again. Small, as the sort moves rows about many times.
struct FoldedRow {
    FileEntry* entry;
    const char* folded; // the name
    uint32_t size;
    uint32_t extension; // the size of the text after the last "." that does not start the name
    bool directory;

    std::string_view Name() const { return { folded, size }; }
    std::string_view Extension() const { return { folded + size - extension, extension }; }
};

int Sign(int value) { return (value > 0) - (value < 0); }

const char* NameOf(const FileEntry& entry) { return entry.name != nullptr ? entry.name : ""; }

// FsCompare's order in modes 1 and 2.
int CompareRows(const FoldedRow& a, const FoldedRow& b, int mode)
{
    int order = mode == 2 ? Sign(a.Extension().compare(b.Extension())) : 0;
    if (order == 0)
        order = Sign(a.Name().compare(b.Name()));
    if (order == 0)
        order = Sign(strcmp(NameOf(*a.entry), NameOf(*b.entry)));
    return order;
}

uint32_t ExtensionSize(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 ? name.size() - dot - 1 : 0;
}

std::vector<FoldedRow> FoldRows(std::span<FileEntry*> entries, std::string& texts)
{
    std::vector<size_t> ends;
    ends.reserve(entries.size());
    for (const FileEntry* entry : entries) {
        FsAppendFolded(texts, NameOf(*entry));
        ends.push_back(texts.size());
    }
    std::vector<FoldedRow> rows;
    rows.reserve(ends.size());
    size_t start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        std::string_view name(texts.data() + start, ends[i] - start);
        rows.push_back({ entries[i], name.data(), static_cast<uint32_t>(name.size()),
            ExtensionSize(name), IsDirectoryEntry(*entries[i]) });
        start = ends[i];
    }
    return rows;
}

// The same order as sorting with FsCompare itself.
void SortFolded(std::span<FileEntry*> entries, int mode, bool reversed)
{
    std::string texts;
    std::vector<FoldedRow> rows = FoldRows(entries, texts);
    std::stable_sort(rows.begin(), rows.end(), [=](const FoldedRow& a, const FoldedRow& b) {
        if (a.directory != b.directory)
            return a.directory;
        int order = CompareRows(a, b, mode);
        return reversed ? order > 0 : order < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        entries[i] = rows[i].entry;
}

} // namespace

void SortEntries(std::vector<FileEntry*>& listing, VCompareFn compare, int mode, bool reversed)
{
    auto parent = std::find_if(listing.begin(), listing.end(),
        [](const FileEntry* entry) { return IsParentEntry(*entry); });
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
    std::stable_sort(rest, listing.end(), [=](const FileEntry* a, const FileEntry* b) {
        bool aDirectory = IsDirectoryEntry(*a);
        if (aDirectory != IsDirectoryEntry(*b))
            return aDirectory;
        int order = compare != nullptr ? compare(a, b, mode) : 0;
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
