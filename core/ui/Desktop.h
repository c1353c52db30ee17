// What the desktop needs from the rest of the core, and the settings it
// keeps: filled in at start-up by the parts that provide them.
#pragma once

#include "vantor/Cfg.h"
#include "vantor/VDesktop.h"

#include <atomic>

// The settings the desktop reads; the settings dialogs change them and the
// controller stores them.
struct DesktopSettings {
    int confirmExit = 1; // "Exit" in section "Confirmations"
    // Off unless asked for: in a terminal, often over SSH, a saver that
    // redraws the whole screen many times a second costs bandwidth for as
    // long as nobody types.
    int saverActive = 0; // "SaverActive" in section "Main"
    int saverTime = 120; // "SaverTime" in section "Main", seconds without a key

    void Load(CfgHandle main, CfgHandle confirmations);
    void Store(CfgHandle main, CfgHandle confirmations) const;
};

// A screen saver's entries; any of them may be missing.
struct ScreenSaverEntries {
    int (*load)() = nullptr;
    int (*unload)() = nullptr;
    int (*step)() = nullptr;
};

// What the desktop needs from windows built on top of it. Each hook is set
// once at start-up by the part that provides it; a missing hook leaves its
// feature out.
struct DesktopHooks {
    // Asks whether the program should end: a message box at (-1, -1, 55, 5)
    // titled with string 1009, text string 1010, buttons 0x40 and 0x80,
    // default 0x40, flags 0x804. Returns the button pressed.
    int (*confirmExit)() = nullptr;
    // The window list: a pop-up menu titled with string 1149, one item
    // "~%x. " + text per window, at (-1, -1, 50, 0) with flags 0x810, on top
    // of the desktop. Returns the position chosen, or -1.
    int (*chooseWindow)(VWnd* const* windows, int count) = nullptr;
    // The key bar, which the focus skips and which Resize places, and how it
    // hears about modifier keys going down and up.
    VWnd* keyBar = nullptr;
    void (*setModifiers)(KeyEvent event) = nullptr;
    // The screen saver of the first module that has one.
    ScreenSaverEntries (*findSaver)() = nullptr;
    // Lays the windows out again after the terminal changed its size.
    void (*layout)(int width, int height) = nullptr;
};

namespace desktop {

DesktopSettings& Settings();
DesktopHooks& Hooks();
// The event loop; ends when *stop is set or the console is given back.
int Run(const std::atomic<bool>* stop);
// How long a Ctrl key has been held, in milliseconds.
int CtrlHeldMs();
// True once Ctrl has been held long enough to mean more than a key press.
bool CtrlHeldLong();

} // namespace desktop
