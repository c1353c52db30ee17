/*
 * Shows the time, refreshed while idle: OnIdle calls ShowTime whenever the current second is past
 * the one last shown, and ShowTime records that second and the VDesktop::CtrlHeldLong result under
 * the framework lock, then redraws. Paint shows hours and minutes, or day and month while that
 * result holds, with the colon on odd seconds and a blank on even ones.
 */
#include "ui/VClock.h"

#include "platform/Text.h"
#include "ui/Framework.h"
#include "ui/VDesktop.h"
#include "vantor/CodePage.h"

#include <cstdio>

namespace {

constexpr int kClockColour = 25;
// Narrower than this the clock is only its colour.
constexpr int kMinWidth = 6;

} // namespace

int VClock::OnIdle()
{
    time_t now = std::time(nullptr);
    if (now > m_shown)
        ShowTime(now);
    return VWnd::OnIdle();
}

void VClock::ShowTime(time_t when)
{
    {
        FrameworkLock guard(Fw().lock);
        m_shown = when;
        m_showDate = VDesktop::CtrlHeldLong();
    }
    Redraw();
}

int VClock::Paint()
{
    Fill(U' ', ColGetPalette()[kClockColour]);
    struct tm local { };
    if (Width() < kMinWidth || Height() < 1 || localtime_r(&m_shown, &local) == nullptr)
        return 0;
    char text[16];
    if (m_showDate)
        std::snprintf(text, sizeof text, "%02d/%02d", local.tm_mday, local.tm_mon + 1);
    else
        std::snprintf(text, sizeof text, local.tm_sec % 2 ? "%02d:%02d" : "%02d %02d",
            local.tm_hour, local.tm_min);
    // Width() - 1 leaves the last column to the colour fill.
    Text::LayCells(text, ColGetPalette()[kClockColour], CellAt(0, 0), Width() - 1);
    return 0;
}
