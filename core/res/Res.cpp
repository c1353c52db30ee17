// The Res functions: language files, the current language, and strings,
// dialogs and menus by number from any module.
#include "vantor/Res.h"

#include "platform/KeError.h"
#include "res/LangFileReader.h"
#include "res/ResCore.h"
#include "res/ResRecords.h"
#include "res/ResRegistry.h"

#include <atomic>
#include <memory>

namespace {

// Room for the text of a string, without its terminator.
constexpr size_t kMaxStringBytes = 1023;

// Read by every thread, changed only by the user-interface thread.
std::atomic<ResModule> g_language { 0 };

// The resources of `module`, or null with the thread's error code set.
std::shared_ptr<const LangFile> FindModule(ResModule module)
{
    auto file = ResRegistry::Instance().Find(module);
    if (file == nullptr)
        KeSetError(KeErr::InvalidHandle);
    return file;
}

template<typename Map> auto FindResource(const Map& map, int id) -> const typename Map::mapped_type*
{
    auto found = map.find(id);
    if (found != map.end())
        return &found->second;
    KeSetError(KeErr::FileNotFound);
    return nullptr;
}

// The longest start of `text` within `limit` bytes that ends on a
// character boundary.
std::string_view CutUtf8(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Sets the thread's error code for a loader's result.
template<typename T> T* Loaded(T* record)
{
    KeSetError(record != nullptr ? 0 : KeErr::NotEnoughMemory);
    return record;
}

} // namespace

ResModule ResLoadLanguage(const char* path)
{
    std::string text;
    if (!ReadLangFile(path, text))
        return 0;
    return ResLoadLanguageText(path, text);
}

int ResFreeLanguage(ResModule module)
{
    if (!ResRegistry::IsLanguageHandle(module) || !ResRegistry::Instance().RemoveLanguage(module)) {
        KeSetError(KeErr::InvalidHandle);
        return -1;
    }
    // Never leave a freed file as the current language.
    ResModule current = module;
    g_language.compare_exchange_strong(current, 0);
    KeSetError(0);
    return 0;
}

int ResForgetModule(ResModule module)
{
    if (!ResRegistry::Instance().Forget(module)) {
        KeSetError(KeErr::InvalidHandle);
        return -1;
    }
    KeSetError(0);
    return 0;
}

char* ResLoadString(ResModule module, int id)
{
    auto file = FindModule(module);
    if (file == nullptr)
        return nullptr;
    const std::string* text = FindResource(file->strings, id);
    if (text == nullptr)
        return nullptr;
    char* copy;
    if (!ResCopyText(CutUtf8(*text, kMaxStringBytes), copy)) {
        KeSetError(KeErr::NotEnoughMemory);
        return nullptr;
    }
    // An empty string counts as missing.
    KeSetError(copy != nullptr ? 0 : KeErr::FileNotFound);
    return copy;
}

ResDlg* ResLoadDlg(ResModule module, int id)
{
    auto file = FindModule(module);
    const LangDialog* dialog = file ? FindResource(file->dialogs, id) : nullptr;
    return dialog ? Loaded(ResMakeDlg(*dialog)) : nullptr;
}

ResMenu* ResLoadMenu(ResModule module, int id)
{
    auto file = FindModule(module);
    const LangMenu* menu = file ? FindResource(file->menus, id) : nullptr;
    return menu ? Loaded(ResMakeMenu(*menu)) : nullptr;
}

ResModule ResGetLanguage() { return g_language.load(); }

ResModule ResSetLanguage(ResModule module)
{
    g_language.store(module);
    return module;
}
