/*
 * Binds dialog controls by id to ints and strings owned by the caller, fills the dialog from them,
 * and repeats the modal run until every number field parses within its range, and only then writes
 * all controls back. Switch, Number and Text each append a Binding and return the form for
 * chaining; the bound variables are reached through pointers, so they must outlive Run. A bad
 * number brings up a message box giving the range and puts the focus back on the field.
 */
#include "app/SettingsForm.h"

#include "res/ResText.h"
#include "ui/DialogRun.h"
#include "ui/V3State.h"
#include "vantor/VDlg.h"
#include "vantor/VMsgBox.h"

#include <charconv>
#include <cstdio>

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Only spaces count as blanks; a tab stays and makes the number fail.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Cut to at most `maxBytes` without splitting a UTF-8 sequence.
std::string CutText(std::string_view text, size_t maxBytes)
{
    size_t length = std::min(text.size(), maxBytes);
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands before a lead byte; for
    // example, a two-byte "é" cut to 1 byte gives an empty string.
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    return std::string(text.substr(0, length));
}

void TellRange(int min, int max)
{
    std::string format = ResText(kStrNumberRange);
    char text[256];
    // The kStrNumberRange text is used as a printf format taking min and then max.
    std::snprintf(text, sizeof text, format.c_str(), min, max);
    VMessageBox(nullptr, VRec(-1, -1, 44, 4), "", text, VMsgBox::kOk, VMsgBox::kOk,
        VMsgBox::kCentred | VMsgBox::kAlert);
}

} // namespace

std::optional<int> ParseSettingNumber(std::string_view text, int min, int max)
{
    text = Trimmed(text);
    int value = 0;
    // from_chars takes no leading '+' and reports overflow as an error, so "+5" and twenty digits
    // fail; end must reach the text's end, so "12x" and "1 2" fail, and "-5" parses but falls
    // below min.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min
        || value > max)
        return std::nullopt;
    return value;
}

SettingsForm& SettingsForm::Switch(uint32_t id, int& value)
{
    m_bindings.push_back({ Binding::Kind::Switch, id, &value, nullptr, 0, 0 });
    return *this;
}

SettingsForm& SettingsForm::Number(uint32_t id, int& value, int min, int max)
{
    m_bindings.push_back({ Binding::Kind::Number, id, &value, nullptr, min, max });
    return *this;
}

SettingsForm& SettingsForm::Text(uint32_t id, std::string& value, size_t maxBytes)
{
    m_bindings.push_back(
        { Binding::Kind::Text, id, nullptr, &value, 0, static_cast<int>(maxBytes) });
    return *this;
}

bool SettingsForm::Run(DialogId number)
{
    VDlg dialog;
    if (dialog.Create(number, nullptr, 0) != 0)
        return false;
    Fill(dialog);
    bool ok = false;
    // Each OK checks every number field again; cancelling ends the loop with ok false and nothing
    // written.
    while (dialog.DoModal() == dialog_run::kOk) {
        const Binding* invalid = FirstInvalid(dialog);
        if (invalid == nullptr) {
            ok = true;
            break;
        }
        TellRange(invalid->min, invalid->max);
        // Back in the field with its text marked, so typing replaces it.
        dialog.GetDlgItem(invalid->id)->SetFocus(1);
        dialog_run::Propose(dialog, invalid->id, dialog.GetItemText(invalid->id));
    }
    if (ok)
        Read(dialog);
    dialog.Destroy();
    return ok;
}

void SettingsForm::Fill(VDlg& dialog) const
{
    for (const Binding& binding : m_bindings) {
        switch (binding.kind) {
        case Binding::Kind::Switch:
            // A control that is missing or is not a three-state box is left unfilled.
            if (auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(binding.id)))
                box->SetState(*binding.number != 0 ? 1 : 0);
            break;
        case Binding::Kind::Number:
            dialog_run::Propose(dialog, binding.id, std::to_string(*binding.number));
            break;
        case Binding::Kind::Text: dialog_run::Propose(dialog, binding.id, *binding.text); break;
        }
    }
}

const SettingsForm::Binding* SettingsForm::FirstInvalid(VDlg& dialog) const
{
    for (const Binding& binding : m_bindings) {
        // Fields that the dialog lacks are skipped, as in Read.
        if (binding.kind == Binding::Kind::Number && dialog.GetDlgItem(binding.id) != nullptr
            && !ParseSettingNumber(dialog.GetItemText(binding.id), binding.min, binding.max))
            return &binding;
    }
    return nullptr;
}

// Controls the language's dialog leaves out keep their values.
void SettingsForm::Read(VDlg& dialog) const
{
    for (const Binding& binding : m_bindings) {
        VWnd* control = dialog.GetDlgItem(binding.id);
        if (control == nullptr)
            continue;
        switch (binding.kind) {
        case Binding::Kind::Switch:
            if (auto* box = dynamic_cast<V3State*>(control))
                *binding.number = box->GetState() != 0 ? 1 : 0;
            break;
        case Binding::Kind::Number:
            *binding.number
                = *ParseSettingNumber(dialog.GetItemText(binding.id), binding.min, binding.max);
            break;
        case Binding::Kind::Text:
            *binding.text = CutText(dialog.GetItemText(binding.id), binding.max);
            break;
        }
    }
}
