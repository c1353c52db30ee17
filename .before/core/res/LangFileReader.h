// Reads a language file from disk, whole.
#pragma once

#include <string>

// False when the file cannot be read; the thread's error code and the
// load error ("<path>: <cause>") then say why.
bool ReadLangFile(const char* path, std::string& text);
