/*
 * Keeps the process-wide map from module handles to parsed language files, behind one mutex.
 * Language texts are parsed at load and given handles that step by two. Library handles are dlopen
 * pointers whose exported text is parsed on first Find and cached, a failure included, until
 * Forget drops it. Parse failures become a per-thread message read through ResLoadError.
 */
#include "res/ResRegistry.h"

#include "platform/KeError.h"
#include "res/LangParser.h"
#include "res/ResCore.h"

#include <dlfcn.h>
#include <new>

namespace {

// The array of language-file text that a plug-in exports.
constexpr const char* kResourceSymbol = "VResources";

// One message per thread, so a failure on one thread does not overwrite another thread's message.
thread_local std::string t_loadError;

// Parses `text`; on failure sets the load error "<name>:<line>: <problem>".
std::shared_ptr<const LangFile> Parse(std::string_view name, std::string_view text)
{
    LangParseError error;
    try {
        auto file = std::make_shared<LangFile>();
        if (ParseLanguage(text, *file, error))
            return file;
    } catch (const std::bad_alloc&) {
        error.message = "out of memory";
    }
    std::string where = error.line > 0 ? ":" + std::to_string(error.line) : "";
    ResSetLoadError(std::string(name) + where + ": " + error.message);
    return nullptr;
}

} // namespace

ResRegistry& ResRegistry::Instance()
{
    static ResRegistry registry;
    return registry;
}

ResModule ResRegistry::AddLanguage(std::shared_ptr<const LangFile> file)
{
    std::lock_guard lock(m_mutex);
    // Adding two keeps every language handle on the same parity that IsLanguageHandle checks.
    m_lastLanguage += 2;
    m_languages.emplace(m_lastLanguage, std::move(file));
    return m_lastLanguage;
}

bool ResRegistry::RemoveLanguage(ResModule module)
{
    std::lock_guard lock(m_mutex);
    return m_languages.erase(module) != 0;
}

std::shared_ptr<const LangFile> ResRegistry::Find(ResModule module)
{
    if (module == 0)
        return nullptr;
    std::lock_guard lock(m_mutex);
    if (IsLanguageHandle(module)) {
        auto found = m_languages.find(module);
        return found == m_languages.end() ? nullptr : found->second;
    }
    auto found = m_libraries.find(module);
    if (found != m_libraries.end())
        return found->second;
    // Held under the lock: concurrent first uses parse once. A library
    // without usable resources is remembered as such too.
    auto file = ReadLibrary(module);
    m_libraries.emplace(module, file);
    return file;
}

bool ResRegistry::Forget(ResModule module)
{
    // Returns true even when the library was never cached; 0 and language handles are refused
    // before the lock is taken.
    if (module == 0 || IsLanguageHandle(module))
        return false;
    std::lock_guard lock(m_mutex);
    m_libraries.erase(module);
    return true;
}

std::shared_ptr<const LangFile> ResRegistry::ReadLibrary(ResModule module)
{
    // A library handle is the pointer dlopen gave, carried as an integer.
    void* library = reinterpret_cast<void*>(module); // NOLINT(performance-no-int-to-ptr)
    // A library without the symbol gives null, which Find caches like a parse failure.
    auto* text = static_cast<const char*>(dlsym(library, kResourceSymbol));
    if (text == nullptr)
        return nullptr;
    Dl_info info {};
    // The file name comes from dladdr for the error text, with "plug-in" when it cannot be found.
    const char* name = dladdr(text, &info) != 0 && info.dli_fname ? info.dli_fname : "plug-in";
    return Parse(name, text);
}

ResModule ResLoadLanguageText(std::string_view name, std::string_view text)
{
    auto file = Parse(name, text);
    if (file == nullptr) {
        KeSetError(KeErr::NoInfo);
        return 0;
    }
    // Success clears both error channels.
    ResSetLoadError({});
    KeSetError(0);
    return ResRegistry::Instance().AddLanguage(std::move(file));
}

void ResSetLoadError(std::string message) { t_loadError = std::move(message); }

const char* ResLoadError() { return t_loadError.c_str(); }
