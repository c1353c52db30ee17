/*
 * Looks up the plug-in's texts by language offset plus TextId in the library handle set at
 * start-up, fills their %s slots, and maps file-service error codes to reason sentences.
 * SetTextLibrary must run before Text finds anything; until then every text is filled from an
 * empty pattern.
 */
#include "SplitTexts.h"

#include "vantor/Res.h"
#include "vantor/ResFill.h"

#include <cstring>

namespace filesplit {

namespace {

KeHandle g_library = KeInvalid;

// The file services' error codes the messages explain in words.
struct ReasonOf {
    int error;
    TextId text;
};
// clang-format off
constexpr ReasonOf kReasons[] = {
    { 2, kReasonNotFound }, { 3, kReasonNotFound },
    { 5, kReasonAccess },
    { 19, kReasonReadOnly },
    { 31, kReasonIo },
    { 80, kReasonExists }, { 183, kReasonExists },
    { 112, kReasonFull },
    { 123, kReasonName },
};
// clang-format on

} // namespace

int LanguageOffset(const char* name)
{
    if (name == nullptr)
        return kEnglish;
    if (std::strcmp(name, "Русский") == 0)
        return kRussian;
    if (std::strcmp(name, "Deutsch") == 0)
        return kGerman;
    return kEnglish;
}

int CurrentLanguage()
{
    char* name = ResLoadString(ResGetLanguage(), 1);
    int offset = LanguageOffset(name);
    ResFreeString(name);
    return offset;
}

void SetTextLibrary(KeHandle library) { g_library = library; }

KeHandle TextLibrary() { return g_library; }

std::string Text(int offset, int id, const std::vector<std::string>& values)
{
    char* loaded = g_library != KeInvalid ? ResLoadString(g_library, offset + id) : nullptr;
    std::string pattern = loaded != nullptr ? loaded : "";
    ResFreeString(loaded);
    return ResFill(pattern, values);
}

std::string Reason(int offset, int error)
{
    // The first matching code wins. An unknown code such as 7 in English becomes kReasonOther with
    // the number filled in, "Error 7.", while 183 in Russian reads string 136.
    for (ReasonOf reason : kReasons) {
        if (reason.error == error)
            return Text(offset, reason.text);
    }
    return Text(offset, kReasonOther, { std::to_string(error) });
}

} // namespace filesplit
