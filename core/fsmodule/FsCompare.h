// Module 0's comparison: the panels' sort order for every module that has
// none of its own.
#pragma once

#include "vantor/Plugin.h"

#include <string>

// Sort modes: 1 name, 2 extension, 3 modification, 4 access and 5 creation
// time, 6 size, 7 packed size, 8 description, 9 second text; any other mode
// gives 0. Keys that are equal fall back to the name, so the order is total.
// Returns -1, 0 or 1; reversing is the caller's job.
int FsCompare(const FileEntry* first, const FileEntry* second, int mode);

// The same order over any record that reads like a listed entry:
// NameText(), ModificationTime(), AccessTime(), CreationTime(), FileSize(),
// PackedSize(), Description() and SecondText(), texts never null.
template<typename Entry> int FsCompareEntries(const Entry& first, const Entry& second, int mode);

// Text compared as a Linux user expects names to be: whole characters
// upper-cased, ties broken by the bytes. -1, 0 or 1.
int FsCompareNames(const char* first, const char* second);
// The names' extensions (the text after the last "." that does not start
// the name) by their upper-cased characters alone. -1, 0 or 1.
int FsCompareExtensions(const char* first, const char* second);

// Appends `name` as the name order sees it: every character upper-cased,
// a byte that is not valid UTF-8 after every character. Two names compare
// by FsCompare's mode 1 as their folded texts compare byte by byte, ties
// broken by the names' own bytes; a sort folds each name once this way
// instead of in every comparison.
void FsAppendFolded(std::string& out, const char* name);

template<typename Entry> int FsCompareEntries(const Entry& first, const Entry& second, int mode)
{
    auto sign = [](auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); };
    int byKey = 0;
    switch (mode) {
    case 1: break;
    case 2: byKey = FsCompareExtensions(first.NameText(), second.NameText()); break;
    case 3: byKey = sign(first.ModificationTime(), second.ModificationTime()); break;
    case 4: byKey = sign(first.AccessTime(), second.AccessTime()); break;
    case 5: byKey = sign(first.CreationTime(), second.CreationTime()); break;
    case 6: byKey = sign(first.FileSize(), second.FileSize()); break;
    case 7: byKey = sign(first.PackedSize(), second.PackedSize()); break;
    case 8: byKey = FsCompareNames(first.Description(), second.Description()); break;
    case 9: byKey = FsCompareNames(first.SecondText(), second.SecondText()); break;
    default: return 0;
    }
    return byKey != 0 ? byKey : FsCompareNames(first.NameText(), second.NameText());
}
