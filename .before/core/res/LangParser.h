// Reads the text of a language file (see docs/language-files.md) into a
// LangFile, or says on which line and why it cannot.
#pragma once

#include "res/LangFile.h"

#include <string>
#include <string_view>

struct LangParseError {
    int line = 0;
    std::string message;
};

// On failure returns false, fills `error` and leaves `file` incomplete.
bool ParseLanguage(std::string_view text, LangFile& file, LangParseError& error);
