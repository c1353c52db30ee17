// The desktop: the root window that covers the terminal, and the operations
// on the whole framework.
//
// VDesktop::Create takes the console, calls the start function and runs the
// event loop until the program ends; Quit closes it (asking first), Suspend
// and Resume hand the terminal to child programs and take it back. The
// desktop's own plane holds the user screen: what the terminal showed before
// the program started, later what the last child program printed.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

#include <cstdint>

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
