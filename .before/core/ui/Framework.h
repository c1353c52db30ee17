// The framework's global state: one desktop, one lock, one screen.
//
// The lock is recursive and serialises every change of the window tree and
// all drawing, on the user-interface thread and on workers alike. The state
// is never destroyed: windows that are static objects may still ask whether
// they are attached while the process exits, and a worker that touches a
// window while the desktop closes never meets a freed lock.
#pragma once

#include "ui/Screen.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

class VDesktop;

struct Framework {
    std::recursive_mutex lock;
    std::unique_ptr<VDesktop> desktop;
    Screen screen;
    int repaintDepth = 0;
    std::thread::id uiThread;
    // The cursor last given to the console, so an unchanged one is not sent again.
    int cursorX = -1;
    int cursorY = -1;
    int cursorSize = -1;
    // Workers waiting in DoModal sleep on this until some EndModal.
    std::mutex modalMutex;
    std::condition_variable modalEnded;

    void ForgetCursor() { cursorX = cursorY = cursorSize = -1; }
};

Framework& Fw();

using FrameworkLock = std::lock_guard<std::recursive_mutex>;

inline bool OnUiThread() { return std::this_thread::get_id() == Fw().uiThread; }
