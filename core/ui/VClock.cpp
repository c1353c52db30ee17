/*
 * Keeps a registry of live clocks and redraws each one from its idle pass when the calendar second
 * moves, showing hours and minutes or the day and month.
 */
#include "ui/VClock.h"

#include "platform/Text.h"
#include "ui/Desktop.h"
#include "ui/Framework.h"
#include "vantor/CodePage.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Narrower than this the clock is only its colour.
constexpr int kMinWidth = 6;

// Every clock there is; clocks are made and shown on the user-interface
// thread only.
std::vector<VClock*>& Clocks()
{
    static std::vector<VClock*> clocks;
    return clocks;
}

} // namespace

VClock::VClock() { Clocks().push_back(this); }

VClock::~VClock() { std::erase(Clocks(), this); }

bool VClock::AnyShown()
{
    return std::any_of(Clocks().begin(), Clocks().end(),
        [](const VClock* clock) { return clock->IsInTree() && (clock->GetFlags() & kVisible); });
}

int VClock::OnIdle()
{
    time_t now = std::time(nullptr);
    // Equal seconds skip the redraw, so a clock repaints at most once a second.
    if (now > m_shown)
        ShowTime(now);
    return VWnd::OnIdle();
}

void VClock::ShowTime(time_t when)
{
    {
        // Both fields are set under the framework lock because a paint may run on another thread.
        FrameworkLock guard(Fw().lock);
        m_shown = when;
        m_showDate = desktop::CtrlHeldLong();
    }
    Redraw();
}

int VClock::Paint()
{
    Fill(U' ', ColGet(kPalClock));
    struct tm local { };
    // A clock that is too narrow or empty, or a time that localtime_r cannot convert, leaves only
    // the fill.
    if (Width() < kMinWidth || Height() < 1 || localtime_r(&m_shown, &local) == nullptr)
        return 0;
    // Odd seconds show the colon and even ones a space, e.g. 14:05 then 14 05.
    char text[16];
    if (m_showDate)
        std::snprintf(text, sizeof text, "%02d/%02d", local.tm_mday, local.tm_mon + 1);
    else
        std::snprintf(text, sizeof text, local.tm_sec % 2 ? "%02d:%02d" : "%02d %02d",
            local.tm_hour, local.tm_min);
    Text::LayCells(text, ColGet(kPalClock), CellAt(0, 0), Width() - 1);
    return 0;
}
