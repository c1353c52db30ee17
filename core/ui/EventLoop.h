// The event loop: input, idle work, the screen saver and window switching.
//
// The loop waits for input in the console instead of polling, so an idle
// program costs no CPU. It wakes for every key, for a terminal resize, for
// a worker's ConWake and at least at every change of the clock's second, so
// OnIdle still runs whenever something on the screen may have to change.
#pragma once

#include "vantor/KeyEvent.h"
#include "vantor/VDesktop.h"

#include <atomic>

class EventLoop {
public:
    // Ctrl held longer than this shows the date instead of the time.
    static constexpr int kCtrlHeldLongMs = 50;
    // Pause between two steps of a running screen saver.
    static constexpr int kSaverStepMs = 50;

    static int Run(const std::atomic<bool>* stop);

    // Records now as the time of the last key.
    static void NoteKey();
    // Lets the saver start at the next idle pass.
    static void StartSaverSoon();
    static int CtrlHeldMs();
    // The desktop closes: a running saver is unloaded.
    static void Close();

private:
    static void SetDesktopShown(bool shown);
    static void FollowResize();
    static void FocusPastKeyBar();
    static void CountCtrl(KeyEvent event);
    static void Idle();
    static int IdleTimeout();
    static void Dispatch(KeyEvent event);
    static void StopSaver();
    static void ShowWindowList();
    static void SwitchWindow();
};
