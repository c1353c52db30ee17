// VPrompt: the view-mode editor, which changes the columns of one of the
// ten view modes.
#include "app/SettingsForm.h"
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "res/ResText.h"
#include "vantor/VMsgBox.h"

#include <array>

namespace {

constexpr int kColumns = 12;
// The check box and the width field of column bit 0, 1, ... 11.
constexpr std::array<uint32_t, kColumns> kColumnBoxes { 1105, 1106, 1107, 1108, 1109, 1120, 1121,
    1122, 1123, 1124, 1125, 1126 };
constexpr uint32_t kFirstWidthField = 1127;
constexpr uint32_t kPanelColumnsField = 1007;
constexpr int kMaxPanelColumns = 6;
constexpr int kMaxWidth = 255;

// The editor's copy of a mode: one value per control.
struct ModeFields {
    std::array<int, kColumns> shown {};
    std::array<int, kColumns> widths {};
    int panelColumns = 1;

    explicit ModeFields(const ViewMode& mode)
        : panelColumns(mode.panelColumns)
    {
        for (int bit = 0; bit < kColumns; ++bit) {
            shown[bit] = (mode.columns >> bit) & 1;
            widths[bit] = mode.widths[bit];
        }
    }

    uint32_t Mask() const
    {
        uint32_t mask = 0;
        for (int bit = 0; bit < kColumns; ++bit)
            mask |= shown[bit] ? 1u << bit : 0;
        return mask;
    }

    void Into(ViewMode& mode) const
    {
        mode.columns = Mask();
        mode.panelColumns = static_cast<uint8_t>(panelColumns);
        for (int bit = 0; bit < kColumns; ++bit)
            mode.widths[bit] = static_cast<uint8_t>(widths[bit]);
    }
};

} // namespace

// Shows the edited mode in the active panel; the partner lists again, in
// case it shows the same mode.
void VPrompt::EditViewMode(int k)
{
    ModeFields fields(m_settings.viewModes[k]);
    SettingsForm form;
    for (int bit = 0; bit < kColumns; ++bit) {
        form.Switch(kColumnBoxes[bit], fields.shown[bit]);
        form.Number(kFirstWidthField + bit, fields.widths[bit], 0, kMaxWidth);
    }
    form.Number(kPanelColumnsField, fields.panelColumns, 1, kMaxPanelColumns);
    // A mode without any column could not be shown: the editor asks again.
    while (form.Run(kDlgViewMode)) {
        if (fields.Mask() != 0) {
            fields.Into(m_settings.viewModes[k]);
            if (m_active != nullptr) {
                m_active->OnCommand(kCmdViewMode + k);
                if (VPanel* partner = m_active->Partner())
                    partner->OnCommand(kCmdReread);
            }
            return;
        }
        std::string text = ResText(kStrNoColumns);
        VMessageBox(nullptr, VRec(-1, -1, 44, 4), "", text.c_str(), VMsgBox::kOk, VMsgBox::kOk,
            VMsgBox::kCentred | VMsgBox::kAlert);
    }
}
