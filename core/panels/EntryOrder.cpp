#include "panels/EntryOrder.h"

#include "panels/EntryText.h"

#include <algorithm>

void SortEntries(std::vector<FileEntry*>& listing, VCompareFn compare, int mode, bool reversed)
{
    auto parent = std::find_if(listing.begin(), listing.end(),
        [](const FileEntry* entry) { return IsParentEntry(*entry); });
    auto rest = listing.begin();
    if (parent != listing.end()) {
        std::rotate(listing.begin(), parent, parent + 1);
        ++rest;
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
    std::string_view a = EntryName(*first);
    std::string_view b = EntryName(*second);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        uint8_t x = static_cast<uint8_t>(lower(a[i]));
        uint8_t y = static_cast<uint8_t>(lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
