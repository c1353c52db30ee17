// The splitter's own texts and dialogs, in English, Russian and German, and
// which of the three the program's current language asks for.
#pragma once

#include "vantor/Kernel.h"

#include <string>
#include <vector>

namespace filesplit {

// Numbers within one language; each language adds its offset.
enum TextId {
    kTextSplitItem = 1, // the commands-menu item, and the split dialog
    kTextJoinItem = 2, // the commands-menu item, and the join dialog
    kTextSplitTitle = 3,
    kTextJoinTitle = 4,
    kTextBadSize = 10,
    kTextNoName = 11,
    kTextTooSmall = 12,
    kTextOpenSource = 13,
    kTextExists = 14,
    kTextCreate = 15,
    kTextRead = 16,
    kTextWrite = 17,
    kTextPiecesKept = 18,
    kTextPartialRemoved = 19,
    kReasonNotFound = 30,
    kReasonAccess = 31,
    kReasonReadOnly = 32,
    kReasonIo = 33,
    kReasonFull = 34,
    kReasonName = 35,
    kReasonExists = 36,
    kReasonOther = 37,
};

// The language offsets: the texts of a language are its offset + TextId.
inline constexpr int kEnglish = 0;
inline constexpr int kRussian = 100;
inline constexpr int kGerman = 200;

// The offset for a language whose own name (its string 1) is `name`: the
// name must match exactly, so "Deutsch (Schweiz)" gets English.
int LanguageOffset(const char* name);
// The offset for the program's current language.
int CurrentLanguage();

// The library the texts are read from (the plug-in's own, from VInitialize).
void SetTextLibrary(KeHandle library);
KeHandle TextLibrary();

// Text `id` of language `offset` with each "%s" replaced by the next of
// `values`; "" when the text is missing.
std::string Text(int offset, int id, const std::vector<std::string>& values = {});
// A sentence saying why a file operation failed, from its error code.
std::string Reason(int offset, int error);

} // namespace filesplit
