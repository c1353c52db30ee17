/*
 * Runs the colour dialog on `current`; returns nothing when the dialog cannot be created or
 * returns a value outside 0 to 255.
 */
#include "app/ColourChoice.h"

#include "ui/VColorDlg.h"

std::optional<uint8_t> ChooseColour(uint8_t current)
{
    VColorDlg dialog;
    if (dialog.CreateColor(current, nullptr) != 0)
        return std::nullopt;
    int chosen = dialog.DoModal();
    dialog.Destroy();
    if (chosen < 0 || chosen > 0xFF)
        return std::nullopt;
    return static_cast<uint8_t>(chosen);
}
