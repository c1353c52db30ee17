// The desktop: the root window that covers the terminal, and the operations
// on the whole framework.
//
// VDesktop::Create takes the console, calls the start function and runs the
// event loop until the program ends; Quit closes it (asking first), Suspend
// and Resume hand the terminal to child programs and take it back. The
// desktop's own plane holds the user screen: what the terminal showed before
// the program started, later what the last child program printed.
#pragma once

#include "ui/VWnd.h"
#include "vantor/Cfg.h"
#include "vantor/Export.h"

#include <atomic>
#include <cstdint>

// The settings the desktop reads; the settings dialogs change them and the
// controller stores them.
struct VEXPORT DesktopSettings {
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

class VEXPORT VDesktop : public VWnd {
public:
    using StartFn = int (*)();
    using EndFn = int (*)();

    // 0 when the desktop was closed normally, -1 when the console could not
    // be taken, the start function failed or the terminal went away.
    static int Create(StartFn start, EndFn end);
    static int GetPos(VRec* rect);
    static int Suspend();
    static int Resume();
    static int SetTitle(const char* text);
    // 0 when the desktop was closed, 1 when closing was refused.
    static int Quit(int force);
    // Follows the terminal's size (the terminal decides it; the wanted size
    // is not used) and places the key bar in the last row.
    static int Resize(VRec wanted);
    static void RedrawAll();
    static VWnd* GetFocus();
    // The event loop; ends when *stop is set or the console is given back.
    static int Run(const std::atomic<bool>* stop);

    // How long a Ctrl key has been held, in milliseconds.
    static int CtrlHeldMs();
    // True once Ctrl has been held long enough to mean more than a key press.
    static bool CtrlHeldLong();

    static DesktopSettings& Settings();
    static DesktopHooks& Hooks();

private:
    static VDesktop* Instance();
    // What the terminal shows when the desktop takes the screen.
    enum class Picture { SavedScreen, Unknown };

    static void TakeScreen(int width, int height, Picture shown);
    static void CloseUnasked();
    static void TearDown();

    EndFn m_end = nullptr;
    int m_suspended = 0;
};

// Starts the screen saver at the next idle pass of the event loop (when the
// saver is enabled).
VEXTERN_C VEXPORT void VScreenSaver();
