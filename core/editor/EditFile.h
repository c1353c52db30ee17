// Reading a text file whole into an EditText, and saving one safely.
#pragma once

#include "editor/EditText.h"

#include <cstddef>

enum class LoadResult { Loaded, Missing, Failed };

// Reads the file at `path`; Missing when it does not exist (the text is
// then empty), Failed with the thread's error code set when it cannot be
// read. `unitSize` 2 splits lines in UTF-16 units.
LoadResult LoadEditText(const char* path, EditText* text, size_t unitSize = 1);

// Writes the text to `path` without ever losing the old file: 0, or -1
// with the thread's error code set and the old file as it was.
int SaveEditText(const EditText& text, const char* path);
