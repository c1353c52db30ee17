// VClock: hours and minutes with a blinking colon, or the day and month
// while a Ctrl key is held.
//
// The clock redraws only when the calendar second changes, from OnIdle, so
// the date appears at the first new second after Ctrl has been held long
// enough and goes at the first one after it is released. The controller
// places it one column past the screen's right edge: the sixth column,
// which stays blank, is never seen.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

#include <ctime>

class VClock : public VWnd {
public:
    VClock();
    ~VClock() override;

    int OnIdle() override;
    int Paint() override;

    // Shows the time `when` (seconds of the calendar clock) from now on, or
    // its date while Ctrl has been held long.
    void ShowTime(time_t when);
    time_t ShownTime() const { return m_shown; }
    // Whether any clock is on the screen: only then has the event loop a
    // reason to wake when a second begins.
    static bool AnyShown();

private:
    time_t m_shown = 0;
    // Decided with each new second on the user-interface thread, since any
    // thread's redraw may paint the clock.
    bool m_showDate = false;
};
