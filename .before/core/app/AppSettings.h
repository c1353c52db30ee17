// The settings the controller keeps, section by section: reading each with
// its default and writing it back.
#pragma once

#include "panels/PanelHost.h"
#include "vantor/Cfg.h"

#include <string>

// Section "Interface".
struct InterfaceSettings {
    int showMenu = 1;
    int showKeyBar = 1;
    int showClock = 1;
    int escSwitch = 0;
    // Child programs run in a pseudo-terminal whose picture stays behind the
    // panels; off, they run on the terminal itself.
    int captureOutput = 1;

    void Load(CfgHandle section);
    void Store(CfgHandle section) const;
};

// Section "Panels": the switches the panels read.
void LoadPanelOptions(CfgHandle section, PanelSettings& settings);
void StorePanelOptions(CfgHandle section, const PanelSettings& settings);

// Section "Panels": "ViewMode0".."ViewMode9", 20 bytes each. A value that
// is missing or does not describe a usable mode gives that mode's default.
void LoadViewModes(CfgHandle section, PanelSettings& settings);
void StoreViewModes(CfgHandle section, const PanelSettings& settings);
// Whether a stored view mode can be shown: known columns, at least one, and
// 1 to 6 panel columns.
bool IsUsableViewMode(const ViewMode& mode);

// Section "Confirmations": the four delete questions ("Exit" is the desktop's).
void LoadDeleteConfirmations(CfgHandle section, PanelSettings& settings);
void StoreDeleteConfirmations(CfgHandle section, const PanelSettings& settings);

// "Scheme" of section "Main": the name of the current colour scheme's section.
inline constexpr uint32_t kSchemeNameBytes = 29;
std::string LoadSchemeName(CfgHandle main);
// The palette of a scheme ("Default scheme", 37 bytes): the defaults first,
// then what the scheme holds.
void LoadPalette(CfgHandle scheme);
void StorePalette(CfgHandle scheme);
