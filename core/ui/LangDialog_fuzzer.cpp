// A language file from anywhere, through to the dialogs built from it: every
// dialog it defines is created on a desktop, shown, given the focus, painted
// and taken down again. Sizes, positions and texts are the file's.
//
// Seeds: the language files of the tree (core/ui/testdata/corpus).
#include "res/ResCore.h"
#include "res/ResRegistry.h"
#include "ui/UiTestKit.h"
#include "vantor/Res.h"
#include "vantor/VDesktop.h"
#include "vantor/VDlg.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// A dialog of the largest size the loader lets through takes about a second
// to build and paint under the sanitizers. Each input builds its dialogs
// until they have taken this many cells, so that a file of many such
// dialogs costs seconds, not the fuzzer's whole time; the first dialog is
// always built, whatever its size.
constexpr int64_t kCellsPerInput = 4'000'000;

int64_t Cells(int32_t w, int32_t h) { return int64_t { w } * h; }

int64_t DialogCells(const LangDialog& dialog)
{
    int64_t cells = Cells(dialog.w, dialog.h);
    for (const LangDialogItem& item : dialog.items)
        cells += Cells(item.w, item.h);
    return cells;
}

std::vector<int> DialogNumbers(ResModule module)
{
    std::vector<int> numbers;
    int64_t cells = 0;
    for (const auto& [number, dialog] : ResRegistry::Instance().Find(module)->dialogs) {
        if (cells >= kCellsPerInput)
            break;
        cells += DialogCells(dialog);
        numbers.push_back(number);
    }
    return numbers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ResModule module = ResLoadLanguageText("fuzz.lng", text);
    if (module == 0)
        return 0;
    ResModule previous = ResGetLanguage();
    ResSetLanguage(module);
    uitest::RecordingConsole console(80, 25);
    uitest::RunDesktop([&] {
        for (int number : DialogNumbers(module)) {
            VDlg dialog;
            if (dialog.Create(number, nullptr, module) != 0)
                continue;
            dialog.SetFocus(1);
            VDesktop::RedrawAll();
            dialog.Destroy();
        }
    });
    ResSetLanguage(previous);
    ResFreeLanguage(module);
    return 0;
}
