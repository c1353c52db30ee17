// The module handles the Res functions accept, and what each stands for.
//
// A language file gets an odd handle of its own (1, 3, 5, ...; never given
// twice), so a handle that is freed stays recognisable and is never taken
// for a library. Any other handle except 0 is a library handle from dlopen,
// whose resource text is read and parsed on first use and kept until the
// library is forgotten.
#pragma once

#include "res/LangFile.h"
#include "vantor/Res.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class ResRegistry {
public:
    static ResRegistry& Instance();

    ResModule AddLanguage(std::shared_ptr<const LangFile> file);
    bool RemoveLanguage(ResModule module);
    // The resources behind a handle, or null when it has none. The result
    // stays valid while held, even if the handle is freed meanwhile.
    std::shared_ptr<const LangFile> Find(ResModule module);
    bool Forget(ResModule module);

    static bool IsLanguageHandle(ResModule module) { return (module & 1) != 0; }

private:
    std::shared_ptr<const LangFile> ReadLibrary(ResModule module);

    std::mutex m_mutex;
    std::map<ResModule, std::shared_ptr<const LangFile>> m_languages;
    std::map<ResModule, std::shared_ptr<const LangFile>> m_libraries;
    ResModule m_lastLanguage = -1;
};

// Parses the text of a language file named `name` (for messages) into a new
// module; 0 on failure, with the reason for ResLoadError.
ResModule ResLoadLanguageText(std::string_view name, std::string_view text);

// Sets what ResLoadError tells the calling thread.
void ResSetLoadError(std::string message);
