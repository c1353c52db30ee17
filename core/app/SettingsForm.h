// A settings dialog of the language file bound to the values it edits:
// check boxes to switches, edit fields to numbers and texts.
//
// The dialog is filled from the values, and only OK takes the controls'
// contents back, all at once. A number field must hold a whole number in
// its range: anything else is refused with a message naming the range and
// the dialog stays open on that field, so a typo never stores 0 or garbage.
#pragma once

#include "res/ResIds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VDlg;

class SettingsForm {
public:
    SettingsForm& Switch(uint32_t id, int& value);
    SettingsForm& Number(uint32_t id, int& value, int min, int max);
    // A text of at most `maxBytes` bytes (cut on a character boundary).
    SettingsForm& Text(uint32_t id, std::string& value, size_t maxBytes);

    // True when the dialog ended with OK and the values were taken; false
    // when it was cancelled or the language has no such dialog.
    bool Run(DialogId number);

private:
    struct Binding {
        enum class Kind { Switch, Number, Text } kind;
        uint32_t id;
        int* number;
        std::string* text;
        int min;
        int max;
    };

    void Fill(VDlg& dialog) const;
    // The first number field that does not hold a number in its range.
    const Binding* FirstInvalid(VDlg& dialog) const;
    void Read(VDlg& dialog) const;

    std::vector<Binding> m_bindings;
};

// A whole decimal number in [min, max], blanks around it allowed; nothing
// for any other text.
std::optional<int> ParseSettingNumber(std::string_view text, int min, int max);
