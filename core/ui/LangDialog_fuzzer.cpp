// A language file from anywhere, through to the dialogs built from it: every
// dialog it defines is created on a desktop, shown, given the focus, painted
// and taken down again. Sizes, positions and texts are the file's.
//
// Seeds: the language files of the tree (core/ui/testdata/corpus).
#include "res/ResRegistry.h"
#include "ui/UiTestKit.h"
#include "ui/VDesktop.h"
#include "ui/VDlg.h"
#include "vantor/Res.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Every window paints into a plane of its own size, and the loader limits
// each side but not how many screen-sized controls a dialog holds: a few
// hundred of them ask for gigabytes. Such dialogs are left out so the
// target keeps looking for other faults; the bound still holds any dialog a
// terminal can show, many times over.
constexpr int64_t kMaxDialogCells = int64_t { 1 } << 18;

int64_t Cells(int32_t w, int32_t h) { return int64_t { std::max(w, 0) } * std::max(h, 0); }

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
    for (const auto& [number, dialog] : ResRegistry::Instance().Find(module)->dialogs)
        if (DialogCells(dialog) <= kMaxDialogCells)
            numbers.push_back(number);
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
