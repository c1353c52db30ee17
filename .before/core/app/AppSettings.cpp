/*
 * Reads and writes the controller's settings through the configuration store. On/off switches are
 * tables pairing a key with a pointer to an int member, so one loop loads or stores each whole
 * table. View modes are kept as raw bytes and checked before use, and the palette is read over a
 * default one. Every switch load starts from the value the record already holds, so a missing key
 * changes nothing.
 */
#include "app/AppSettings.h"

#include "app/ConfigSection.h"
#include "vantor/CodePage.h"

#include <string>

namespace {

// Twelve column bits; a stored mode that uses any bit above them, such as columns 0x1000, is
// refused.
constexpr uint32_t kAllColumns = 0xFFF;
constexpr int kMaxPanelColumns = 6;

// One switch of a settings record and its key.
template<typename Record> struct Switch {
    const char* key;
    int Record::*field;
};

constexpr Switch<InterfaceSettings> kInterface[] = {
    { "ShowMenu", &InterfaceSettings::showMenu },
    { "ShowKeyBar", &InterfaceSettings::showKeyBar },
    { "ShowClock", &InterfaceSettings::showClock },
    { "EscSwitch", &InterfaceSettings::escSwitch },
    { "CaptureOutput", &InterfaceSettings::captureOutput },
};

constexpr Switch<PanelSettings> kPanelOptions[] = {
    { "Highlight", &PanelSettings::highlight },
    { "ShowHidden", &PanelSettings::showHidden },
    { "ShowTitles", &PanelSettings::showTitles },
    { "ShowInfo", &PanelSettings::showInfo },
    { "ShowSort", &PanelSettings::showSort },
    { "SelectFolders", &PanelSettings::selectFolders },
    { "PauseAfterCalc", &PanelSettings::pauseAfterCalc },
};

constexpr Switch<PanelSettings> kDeleteConfirmations[] = {
    { "DeleteFile", &PanelSettings::deleteFile },
    { "DeleteSelected", &PanelSettings::deleteSelected },
    { "DeleteDirs", &PanelSettings::deleteDirs },
    { "DeleteRO", &PanelSettings::deleteReadOnly },
};

// The field's current value is the fallback, so a key that is missing or of another type leaves
// the record as it was.
template<typename Record, size_t N>
void LoadSwitches(CfgHandle section, const Switch<Record> (&switches)[N], Record& record)
{
    for (const Switch<Record>& s : switches)
        record.*s.field = ReadDw(section, s.key, record.*s.field);
}

template<typename Record, size_t N>
void StoreSwitches(CfgHandle section, const Switch<Record> (&switches)[N], const Record& record)
{
    for (const Switch<Record>& s : switches)
        CfgSetDw(section, s.key, record.*s.field);
}

// Mode 3 is stored under "ViewMode3".
std::string ViewModeKey(int k) { return "ViewMode" + std::to_string(k); }

void LoadViewMode(CfgHandle section, int k, ViewMode& mode)
{
    std::string key = ViewModeKey(k);
    ViewMode stored;
    // The first query, given no buffer, must report exactly sizeof(ViewMode) bytes, so a value of
    // another length is never copied into `stored`. A value read whole must still pass
    // IsUsableViewMode; otherwise the mode's own default replaces it.
    if (CfgQueryBytes(section, key.c_str(), nullptr, 0) == static_cast<int>(sizeof stored)
        && CfgQueryBytes(section, key.c_str(), &stored, sizeof stored) == 0
        && IsUsableViewMode(stored))
        mode = stored;
    else
        mode = DefaultViewMode(k);
}

} // namespace

void InterfaceSettings::Load(CfgHandle section) { LoadSwitches(section, kInterface, *this); }

void InterfaceSettings::Store(CfgHandle section) const
{
    StoreSwitches(section, kInterface, *this);
}

void LoadPanelOptions(CfgHandle section, PanelSettings& settings)
{
    LoadSwitches(section, kPanelOptions, settings);
}

void StorePanelOptions(CfgHandle section, const PanelSettings& settings)
{
    StoreSwitches(section, kPanelOptions, settings);
}

bool IsUsableViewMode(const ViewMode& mode)
{
    // Example: columns 0x005 with panelColumns 2 is usable; columns 0, or panelColumns 7, is not.
    return mode.columns != 0 && (mode.columns & ~kAllColumns) == 0 && mode.panelColumns >= 1
        && mode.panelColumns <= kMaxPanelColumns;
}

void LoadViewModes(CfgHandle section, PanelSettings& settings)
{
    // Modes 1 to 9 are read first and mode 0 last; each index falls back to its own default on its
    // own.
    for (int k = 1; k < 10; ++k)
        LoadViewMode(section, k, settings.viewModes[k]);
    LoadViewMode(section, 0, settings.viewModes[0]);
}

void StoreViewModes(CfgHandle section, const PanelSettings& settings)
{
    for (int k = 0; k < 10; ++k) {
        const ViewMode& mode = settings.viewModes[k];
        // Written whole, sizeof(ViewMode) bytes, the exact length LoadViewMode demands back.
        CfgSetBytes(section, ViewModeKey(k).c_str(), &mode, sizeof mode);
    }
}

void LoadDeleteConfirmations(CfgHandle section, PanelSettings& settings)
{
    LoadSwitches(section, kDeleteConfirmations, settings);
}

void StoreDeleteConfirmations(CfgHandle section, const PanelSettings& settings)
{
    StoreSwitches(section, kDeleteConfirmations, settings);
}

std::string LoadSchemeName(CfgHandle main)
{
    // A name longer than kSchemeNameBytes counts as missing; both that and an empty stored name
    // give "Colors".
    std::string name = ReadSz(main, "Scheme", "Colors", kSchemeNameBytes);
    return name.empty() ? "Colors" : name;
}

void LoadPalette(CfgHandle scheme)
{
    // The palette starts from a full default set before the scheme's kPaletteSize bytes are read
    // into it; the query's result is not checked.
    ColDefaultPalette();
    CfgQueryBytes(scheme, "Default scheme", ColGetPalette(), kPaletteSize);
}

void StorePalette(CfgHandle scheme)
{
    CfgSetBytes(scheme, "Default scheme", ColGetPalette(), kPaletteSize);
}
