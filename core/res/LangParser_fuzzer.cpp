// Feeds arbitrary bytes to the language-file parser and, when they parse,
// turns every resource into the records plug-ins read and frees them again.
//
// Seeds: core/res/testdata/corpus/LangParser_fuzzer, e.g.
//   build-fuzz/fuzz/LangParser_fuzzer -dict=core/res/testdata/LangParser_fuzzer.dict \
//       -max_total_time=60 /tmp/corpus core/res/testdata/corpus/LangParser_fuzzer
#include "res/ResCore.h"
#include "res/ResRecords.h"
#include "res/ResRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ResModule module = ResLoadLanguageText("fuzz.lng", text);
    if (module == 0)
        return 0;
    auto file = ResRegistry::Instance().Find(module);
    for (const auto& [id, string] : file->strings)
        ResFreeString(ResLoadString(module, id));
    for (const auto& [id, dialog] : file->dialogs)
        ResFreeDlg(ResLoadDlg(module, id));
    for (const auto& [id, menu] : file->menus)
        ResFreeMenu(ResLoadMenu(module, id));
    ResFreeLanguage(module);
    return 0;
}
