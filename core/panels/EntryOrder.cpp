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
