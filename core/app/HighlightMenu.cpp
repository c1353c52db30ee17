/*
 * Edits highlighting rules and file associations in dialogs, and backs the two table menus with
 * them. EditRule and EditAssociation each pass dialog_run::Run one callback that loads an entry
 * into the dialog and one that reads the dialog back into it, and return Run's result; Add inserts
 * a new entry only when that result is true. kBoxes ties each condition slot to its three-state
 * control and row letter, and MarkerText and MarkerByte carry markers between code page 437 bytes
 * and typed text.
 */
#include "app/HighlightMenu.h"

#include "app/ColourChoice.h"
#include "platform/Text.h"
#include "ui/DialogRun.h"
#include "ui/V3State.h"

#include <array>

namespace {

// Positions of the conditions in HighlightEntry::conditions.
enum : int { kArchive, kReadOnly, kHidden, kDirectory, kSystem, kCompressed, kEncrypted };

// kMaskField and kAssocCommandField share 1007, but they belong to different dialogs.
constexpr uint32_t kMaskField = 1007;
constexpr uint32_t kMarkerField = 1197;
constexpr uint32_t kColourButton = 1151;
constexpr uint32_t kAssocMaskField = 1002;
constexpr uint32_t kAssocCommandField = 1007;

// kBoxes lists rows in A R H S C E D order, not the enum's order, so ConditionLetters follows the
// rows.
struct ConditionBox {
    int condition;
    uint32_t id;
    char letter;
};
// In the order the rows show them.
constexpr std::array<ConditionBox, HighlightEntry::kConditions> kBoxes { {
    { kArchive, 1188, 'A' },
    { kReadOnly, 1189, 'R' },
    { kHidden, 1190, 'H' },
    { kSystem, 1080, 'S' },
    { kCompressed, 1192, 'C' },
    { kEncrypted, 1191, 'E' },
    { kDirectory, 1193, 'D' },
} };

std::string Upper(std::string text)
{
    Text::UpperInPlace(text.data(), text.size());
    return text;
}

std::string MarkerText(uint8_t marker)
{
    // Marker 0 means none and shows as an empty field.
    if (marker == 0)
        return {};
    char buffer[4];
    int length = Text::Encode(Text::Cp437(marker), buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

bool EditRule(HighlightEntry& entry)
{
    return dialog_run::Run<VHighlightDlg>(
        kDlgHighlight, nullptr,
        [&](VHighlightDlg& dialog) {
            // The colour lives on the dialog, where the colour button's handler can change it
            // before the read-back.
            dialog.colour = entry.colour;
            dialog_run::Propose(dialog, kMaskField, entry.mask);
            dialog.SetItemText(kMarkerField, MarkerText(entry.prefix).c_str());
            for (const ConditionBox& box : kBoxes) {
                // A control that is missing or not three-state is skipped, leaving that condition
                // as it was.
                if (auto* control = dynamic_cast<V3State*>(dialog.GetDlgItem(box.id)))
                    control->SetState(entry.conditions[box.condition]);
            }
        },
        [&](VHighlightDlg& dialog) {
            entry.mask = Upper(dialog.GetItemText(kMaskField));
            entry.prefix = MarkerByte(dialog.GetItemText(kMarkerField));
            entry.colour = dialog.colour;
            for (const ConditionBox& box : kBoxes) {
                if (auto* control = dynamic_cast<V3State*>(dialog.GetDlgItem(box.id)))
                    entry.conditions[box.condition] = static_cast<uint8_t>(control->GetState());
            }
        });
}

bool EditAssociation(AssocEntry& entry)
{
    return dialog_run::Run(
        kDlgAssociation, nullptr,
        [&](VDlg& dialog) {
            dialog_run::Propose(dialog, kAssocMaskField, entry.mask);
            dialog.SetItemText(kAssocCommandField, entry.command.c_str());
        },
        [&](VDlg& dialog) {
            entry.mask = Upper(dialog.GetItemText(kAssocMaskField));
            entry.command = dialog.GetItemText(kAssocCommandField);
        });
}

} // namespace

// Example: archive and hidden set and the rest not gives "A-H----".
std::string ConditionLetters(const HighlightEntry& entry)
{
    std::string letters;
    for (const ConditionBox& box : kBoxes)
        letters += entry.conditions[box.condition] == HighlightEntry::Set ? box.letter : '-';
    return letters;
}

uint8_t MarkerByte(std::string_view typed)
{
    if (typed.empty())
        return 0;
    // An ASCII first byte is its own marker; control characters below 0x20 give 0.
    if (static_cast<uint8_t>(typed[0]) < 0x80)
        return static_cast<uint8_t>(typed[0]) >= 0x20 ? static_cast<uint8_t>(typed[0]) : 0;
    // Otherwise the first decoded character is looked up among bytes 0x80 to 0xFF, and the first
    // byte with that glyph wins.
    char32_t ch = Text::Decode(typed).ch;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (Text::Cp437(static_cast<uint8_t>(byte)) == ch)
            return static_cast<uint8_t>(byte);
    }
    return 0;
}

int VHighlightDlg::OnCommand(int code)
{
    if (code != static_cast<int>(kColourButton))
        return VDlg::OnCommand(code);
    // A cancelled colour dialog leaves the colour as it was.
    if (std::optional<uint8_t> chosen = ChooseColour(colour))
        colour = *chosen;
    return 0;
}

std::string VHighlightMenu::RowText(int index) const
{
    const HighlightEntry& entry = m_table[index];
    return ConditionLetters(entry) + " \u2502 " + entry.mask;
}

bool VHighlightMenu::Edit(int index) { return EditRule(m_table[index]); }

bool VHighlightMenu::Add(int at)
{
    HighlightEntry entry;
    if (!EditRule(entry))
        return false;
    // The entry goes in at position `at`, before the entry that was there.
    m_table.insert(m_table.begin() + at, std::move(entry));
    return true;
}

bool VAssocMenu::Edit(int index) { return EditAssociation(m_table[index]); }

bool VAssocMenu::Add(int at)
{
    AssocEntry entry;
    if (!EditAssociation(entry))
        return false;
    m_table.insert(m_table.begin() + at, std::move(entry));
    return true;
}
