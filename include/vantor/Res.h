// Language resources: strings, dialog descriptions and menus by number.
//
// A module handle is either a language file loaded with ResLoadLanguage or
// a plug-in's library handle (from KeLoadDll). A plug-in carries its
// resources as the text of a language file in the exported array
//     extern "C" VEXPORT const char VResources[] = "...";
// which the same functions read, parsed once per library.
//
// Everything a loader returns is allocated with malloc (the records, the item
// arrays and every text), belongs to the caller and is released with the
// matching free function; a menu list built by code the same way may also be
// released with ResFreeMenu. The free functions accept null.
#pragma once

#include "vantor/Export.h"

#include <cstddef>
#include <cstdint>

// Language files get small odd numbers; library handles are pointers.
typedef intptr_t ResModule;

struct ResDlgItem {
    uint32_t flags; // the item's style word; becomes the control's flags
    int32_t x, y, w, h;
    uint32_t id; // 0..65535
    char* className; // "Button", "Edit", "Static", ..., or null
    char* text; // initial text, or null
};

struct ResDlg {
    uint32_t flags; // left 0 by the loader
    int32_t x, y, w, h; // negative x or y: centred in the parent
    char* className; // the template's class entry; language files have none: null
    char* title; // or null
    ResDlgItem* items;
    int32_t count;
};

struct ResMenu;

struct ResMenuItem {
    uint32_t value;
    uint32_t flags; // 0x10 when the item has a submenu
    ResMenu* submenu; // or null
    char* text; // "~" marks the hot key; a tab starts the right part; or null
};

struct ResMenu {
    int32_t count;
    char* title; // or null
    ResMenuItem* items;
};

// The records cross into plug-ins: their layout on 64-bit Linux is fixed.
#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(ResDlgItem) == 40 && offsetof(ResDlgItem, id) == 20
    && offsetof(ResDlgItem, className) == 24 && offsetof(ResDlgItem, text) == 32);
static_assert(sizeof(ResDlg) == 56 && offsetof(ResDlg, className) == 24
    && offsetof(ResDlg, title) == 32 && offsetof(ResDlg, items) == 40
    && offsetof(ResDlg, count) == 48);
static_assert(sizeof(ResMenuItem) == 24 && offsetof(ResMenuItem, submenu) == 8
    && offsetof(ResMenuItem, text) == 16);
static_assert(
    sizeof(ResMenu) == 24 && offsetof(ResMenu, title) == 8 && offsetof(ResMenu, items) == 16);
#endif

VEXTERN_C
{
    // At most 1023 bytes, never cut inside a UTF-8 character; null when the
    // module has no such string or it is empty.
    VEXPORT char* ResLoadString(ResModule module, int id);
    VEXPORT int ResFreeString(char* text);
    VEXPORT ResDlg* ResLoadDlg(ResModule module, int id);
    VEXPORT int ResFreeDlg(ResDlg * dlg);
    VEXPORT ResMenu* ResLoadMenu(ResModule module, int id);
    VEXPORT int ResFreeMenu(ResMenu * menu);
    VEXPORT ResModule ResGetLanguage();
    VEXPORT ResModule ResSetLanguage(ResModule module);
}
