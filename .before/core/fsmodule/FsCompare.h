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

// Text compared as a Linux user expects names to be: whole characters
// upper-cased, ties broken by the bytes. -1, 0 or 1.
int FsCompareNames(const char* first, const char* second);

// Appends `name` as the name order sees it: every character upper-cased,
// a byte that is not valid UTF-8 after every character. Two names compare
// by FsCompare's mode 1 as their folded texts compare byte by byte, ties
// broken by the names' own bytes; a sort folds each name once this way
// instead of in every comparison.
void FsAppendFolded(std::string& out, const char* name);
