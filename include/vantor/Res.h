// Language resources: strings, dialog descriptions and menus by number.
//
// A module handle is either a language file loaded with ResLoadLanguage or
// a plug-in's library handle (from KeLoadDll), whose exported resource
// table the same functions read.
#pragma once

#include <cstdint>

#include "vantor/Export.h"

typedef intptr_t ResModule;

struct ResDlgItem {
    uint32_t flags;   // the item's style word; becomes the control's flags
    int32_t x, y, w, h;
    uint32_t id;
    char* className;  // "Button", "Edit", "Static", ..., or null
    char* text;       // initial text, or null
};

struct ResDlg {
    uint32_t flags;   // left 0 by the loader
    int32_t x, y, w, h; // negative x or y: centred in the parent
    char* className;  // the template's class entry; not used
    char* title;      // or null
    ResDlgItem* items;
    int32_t count;
};

struct ResMenu;

struct ResMenuItem {
    uint32_t value;
    uint32_t flags;   // 0x10 when the item has a submenu
    ResMenu* submenu; // or null
    char* text;       // "~" marks the hot key; a tab starts the right part
};

struct ResMenu {
    int32_t count;
    char* title;      // or null
    ResMenuItem* items;
};

VEXTERN_C {
VEXPORT char* ResLoadString(ResModule module, int id);
VEXPORT int ResFreeString(char* text);
VEXPORT ResDlg* ResLoadDlg(ResModule module, int id);
VEXPORT int ResFreeDlg(ResDlg* dlg);
VEXPORT ResMenu* ResLoadMenu(ResModule module, int id);
VEXPORT int ResFreeMenu(ResMenu* menu);
VEXPORT ResModule ResGetLanguage();
VEXPORT ResModule ResSetLanguage(ResModule module);
}

// Loads a language file; 0 when it cannot be read or parsed, and then
// ResLoadError() says why, with the file name and line.
ResModule ResLoadLanguage(const char* path);
int ResFreeLanguage(ResModule module);
const char* ResLoadError();
