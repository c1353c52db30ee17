// The event loop of the desktop and of every modal window.
#include "ui/EventLoop.h"

#include "ui/ConsolePort.h"
#include "ui/Desktop.h"
#include "ui/Framework.h"
#include "ui/VClock.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint8_t kF12 = Key::F1 + 11;
// Far enough off for any quiet time of the saver, short enough for a poll.
constexpr int kLongestWaitMs = 3'600'000;

// What the loops share, nested or not; touched on the user-interface thread only.
struct LoopState {
    ScreenSaverEntries saver;
    Clock::time_point lastKey;
    bool saverRequested = false;
    bool saverRunning = false;
    Clock::time_point nextSaverStep;
    bool ctrlHeld = false;
    Clock::time_point ctrlSince;
};

LoopState g_loop;

// Rounded up: a wait that ends a fraction of a millisecond early would
// find nothing due and wait again for nothing.
int MsUntil(Clock::time_point when, Clock::time_point now)
{
    auto ms = std::chrono::ceil<milliseconds>(when - now).count();
    return static_cast<int>(std::clamp<decltype(ms)>(ms, 0, kLongestWaitMs));
}

// The earlier of two waits, -1 being no end.
int Sooner(int first, int second)
{
    return first < 0 ? second : second < 0 ? first : std::min(first, second);
}

// Milliseconds until the calendar clock's next second begins, when the
// clock on the screen may have to change.
int MsToNextSecond()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto intoSecond = std::chrono::duration_cast<milliseconds>(now).count() % 1000;
    return static_cast<int>(1000 - intoSecond) + 1;
}

// Only a saver that can step is started: one that cannot would leave the
// screen hidden for good.
bool SaverAvailable() { return g_loop.saver.step != nullptr && desktop::Settings().saverActive; }

bool SaverDue(Clock::time_point now)
{
    auto quiet = std::chrono::seconds(desktop::Settings().saverTime);
    return SaverAvailable() && (g_loop.saverRequested || now - g_loop.lastKey > quiet);
}

// The first moment the saver may start: just past the quiet time.
Clock::time_point SaverStart()
{
    return g_loop.lastKey + std::chrono::seconds(desktop::Settings().saverTime) + milliseconds(1);
}

ScreenSaverEntries FindSaver()
{
    auto find = desktop::Hooks().findSaver;
    return find ? find() : ScreenSaverEntries {};
}

VDesktop* Desktop() { return static_cast<VDesktop*>(Fw().desktop.get()); }

// With the key bar alone left there is nothing to work with.
bool TooFewWindows()
{
    FrameworkLock guard(Fw().lock);
    return Desktop()->ChildCount() < 2;
}

// The desktop's top window forbids switching away from it.
bool SwitchingLocked(const VWnd& desktop)
{
    VWnd* top = desktop.TopVisibleChild();
    return top != nullptr && (top->GetFlags() & VWnd::kNoSwitch);
}

} // namespace

int EventLoop::Run(const std::atomic<bool>* stop)
{
    if (!g_loop.saverRunning)
        g_loop.saver = FindSaver();
    // Keeps the last event delivered while no new one arrives, so a held
    // Ctrl key still shows in it.
    KeyEvent event;
    // The stop flag is looked at before input is read, so a key typed right
    // after the one that ended a dialog goes to the loop below, not nowhere.
    while (!stop->load()) {
        FollowResize();
        int got = Console().Input(&event);
        if (got < 0 || Desktop() == nullptr)
            break;
        if (TooFewWindows()) {
            VDesktop::Quit(1);
            break;
        }
        FocusPastKeyBar();
        Desktop()->OnIdle();
        CountCtrl(event);
        if (got == 0)
            Dispatch(event);
        else
            Idle();
    }
    return 0;
}

void EventLoop::NoteKey()
{
    g_loop.lastKey = Clock::now();
    g_loop.saverRequested = false;
}

void EventLoop::StartSaverSoon() { g_loop.saverRequested = true; }

void EventLoop::Close()
{
    if (g_loop.saverRunning && g_loop.saver.unload)
        g_loop.saver.unload();
    g_loop = LoopState {};
}

int EventLoop::CtrlHeldMs()
{
    if (!g_loop.ctrlHeld)
        return 0;
    return static_cast<int>(
        std::chrono::duration_cast<milliseconds>(Clock::now() - g_loop.ctrlSince).count());
}

// Shows or hides the desktop without drawing: the saver owns the screen
// while the desktop is hidden.
void EventLoop::SetDesktopShown(bool shown)
{
    FrameworkLock guard(Fw().lock);
    VWnd* desktop = Desktop();
    desktop->m_flags
        = shown ? (desktop->m_flags | VWnd::kVisible) : (desktop->m_flags & ~VWnd::kVisible);
}

void EventLoop::FollowResize()
{
    int16_t width = 0;
    int16_t height = 0;
    if (Desktop() == nullptr || Console().CheckResize(&width, &height) != 1)
        return;
    VDesktop::Resize(VRec(0, 0, width, height));
    VRec screen;
    VDesktop::GetPos(&screen);
    if (desktop::Hooks().layout)
        desktop::Hooks().layout(screen.w, screen.h);
}

// Neither the bare desktop nor the key bar should hold the focus.
void EventLoop::FocusPastKeyBar()
{
    FrameworkLock guard(Fw().lock);
    VWnd* focus = VDesktop::GetFocus();
    if (focus == Desktop() || focus == desktop::Hooks().keyBar)
        Desktop()->Child(0)->SetFocus(1);
}

// Counts how long a Ctrl key has shown in the last event, in milliseconds
// rather than passes, since the loop sleeps until something happens.
void EventLoop::CountCtrl(KeyEvent event)
{
    bool held = event.value & KeyEvent::kCtrl;
    if (held && !g_loop.ctrlHeld)
        g_loop.ctrlSince = Clock::now();
    g_loop.ctrlHeld = held;
}

void EventLoop::Idle()
{
    const ScreenSaverEntries& saver = g_loop.saver;
    Clock::time_point now = Clock::now();
    if (g_loop.saverRunning) {
        if (now >= g_loop.nextSaverStep) {
            saver.step();
            g_loop.nextSaverStep = Clock::now() + milliseconds(kSaverStepMs);
        }
    } else if (SaverDue(now)) {
        SetDesktopShown(false);
        g_loop.saverRunning = true;
        g_loop.saverRequested = false;
        g_loop.nextSaverStep = now;
        if (saver.load)
            saver.load();
    }
    Console().Wait(IdleTimeout());
}

// How long the loop may sleep: until the next second of a clock on the
// screen, the saver's next step or the moment the saver is due, whichever
// comes first; with none of them, until something happens (-1).
int EventLoop::IdleTimeout()
{
    Clock::time_point now = Clock::now();
    int timeout = !g_loop.saverRunning && VClock::AnyShown() ? MsToNextSecond() : -1;
    if (g_loop.saverRunning)
        timeout = Sooner(timeout, MsUntil(g_loop.nextSaverStep, now));
    else if (SaverAvailable())
        timeout = Sooner(timeout, SaverDue(now) ? 0 : MsUntil(SaverStart(), now));
    return timeout;
}

void EventLoop::Dispatch(KeyEvent event)
{
    NoteKey();
    if (g_loop.saverRunning) {
        StopSaver();
        return;
    }
    uint8_t code = event.Code();
    if (code >= Key::Shift && code <= Key::RightAlt && desktop::Hooks().setModifiers)
        desktop::Hooks().setModifiers(event);
    if (code == kF12 && !(event.value & KeyEvent::kModMask))
        ShowWindowList();
    else if (code == Key::Tab && (event.value & KeyEvent::kCtrl))
        SwitchWindow();
    else if (VWnd* focus = VDesktop::GetFocus())
        focus->OnKey(event);
}

// The key that stops the saver is consumed; the whole screen is written anew.
void EventLoop::StopSaver()
{
    g_loop.saverRunning = false;
    if (g_loop.saver.unload)
        g_loop.saver.unload();
    {
        FrameworkLock guard(Fw().lock);
        SetDesktopShown(true);
        Fw().screen.Invalidate();
        Fw().ForgetCursor();
    }
    VDesktop::RedrawAll();
}

// F12: the listed windows in the order they were created, so a window keeps
// its number however the windows are stacked.
void EventLoop::ShowWindowList()
{
    auto choose = desktop::Hooks().chooseWindow;
    std::vector<VWnd*> windows;
    {
        FrameworkLock guard(Fw().lock);
        if (choose == nullptr || SwitchingLocked(*Desktop()))
            return;
        for (int i = 0; i < Desktop()->ChildCount(); ++i) {
            if (Desktop()->Child(i)->GetFlags() & VWnd::kListed)
                windows.push_back(Desktop()->Child(i));
        }
    }
    std::sort(
        windows.begin(), windows.end(), [](VWnd* a, VWnd* b) { return a->Serial() < b->Serial(); });
    int chosen = choose(windows.data(), static_cast<int>(windows.size()));
    if (chosen < 0 || chosen >= static_cast<int>(windows.size()) || Desktop() == nullptr)
        return;
    // The list ran a loop of its own: the window may be gone by now.
    VWnd* window = windows[chosen];
    FrameworkLock guard(Fw().lock);
    for (int i = 0; i < Desktop()->ChildCount(); ++i) {
        if (Desktop()->Child(i) == window && (window->GetFlags() & VWnd::kListed))
            window->SetFocus(1);
    }
}

// Ctrl+Tab: the lowest listed window other than the top one comes up, so
// repeated presses cycle through the listed windows.
void EventLoop::SwitchWindow()
{
    FrameworkLock guard(Fw().lock);
    VWnd* desktop = Desktop();
    if (SwitchingLocked(*desktop))
        return;
    VWnd* top = desktop->TopVisibleChild();
    for (int i = 0; i < desktop->ChildCount(); ++i) {
        VWnd* child = desktop->Child(i);
        if (child != top && (child->GetFlags() & VWnd::kListed)) {
            child->SetFocus(1);
            return;
        }
    }
}
