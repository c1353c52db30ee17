/*
 * F5 or F6 without modifiers cuts the copy dialog's destination to its last path part; every other
 * key goes to VDlg.
 */
#include "panels/VFilePanelCopyDlg.h"

#include "panels/PanelText.h"
#include "ui/VEdit.h"

#include <string>

namespace {

bool IsCutKey(KeyEvent key)
{
    uint8_t code = key.Code();
    return key.IsDown() && key.Mods() == 0 && (code == Key::F1 + 4 || code == Key::F1 + 5);
}

} // namespace

int VFilePanel::VCopyDlg::OnKey(KeyEvent key)
{
    auto* field = dynamic_cast<VEdit*>(GetDlgItem(kDestination));
    if (!IsCutKey(key) || field == nullptr)
        return VDlg::OnKey(key);
    std::string text = field->GetText();
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    field->SetText(text.substr(text.rfind('/') + 1).c_str());
    field->SetSelection(-1, -1);
    field->SetCursorIndex(CharCount(field->GetText()));
    return 0;
}
