// VDesktop: taking and giving back the console, closing, the title.
#include "vantor/VDesktop.h"

#include "ui/ConsolePort.h"
#include "ui/Desktop.h"
#include "ui/EventLoop.h"
#include "ui/Framework.h"

#include <algorithm>
#include <string>

namespace {

// The terminal title: the program's tag, then its version and the text.
constexpr const char* kTitleTag = "vantor";
constexpr const char* kVersionTag = "0_27b";

// The answer to the exit question that lets the program end.
constexpr int kExitConfirmed = 0x40;

std::atomic<bool> g_closed { false };

// What is open over the panels stays on a screen that shrank: each window
// knows how it places itself again.
void KeepPopUpsOnScreen(VWnd& desktop)
{
    for (int i = 0; i < desktop.ChildCount(); ++i)
        desktop.Child(i)->FitInParent();
}

} // namespace

void DesktopSettings::Load(CfgHandle main, CfgHandle confirmations)
{
    CfgQueryDw(confirmations, "Exit", &confirmExit);
    CfgQueryDw(main, "SaverActive", &saverActive);
    CfgQueryDw(main, "SaverTime", &saverTime);
}

void DesktopSettings::Store(CfgHandle main, CfgHandle confirmations) const
{
    CfgSetDw(confirmations, "Exit", confirmExit);
    CfgSetDw(main, "SaverActive", saverActive);
    CfgSetDw(main, "SaverTime", saverTime);
}

DesktopSettings& desktop::Settings()
{
    static DesktopSettings settings;
    return settings;
}

DesktopHooks& desktop::Hooks()
{
    static DesktopHooks hooks;
    return hooks;
}

VDesktop* VDesktop::Instance() { return Fw().desktop.get(); }

int VDesktop::Create(StartFn start, EndFn end)
{
    Framework& fw = Fw();
    if (Instance() != nullptr)
        return -1;
    EventLoop::NoteKey();
    CfgHandle main = CfgOpen("Main");
    CfgHandle confirmations = CfgOpen("Confirmations");
    desktop::Settings().Load(main, confirmations);
    CfgClose(confirmations);
    CfgClose(main);
    // "Xsize" and "Ysize" are not asked for: the terminal decides the size.
    int16_t width = 0;
    int16_t height = 0;
    if (Console().Init(&width, &height) != 0)
        return -1;
    {
        FrameworkLock guard(fw.lock);
        fw.desktop = std::make_unique<VDesktop>();
        fw.desktop->m_end = end;
        fw.desktop->m_flags = kVisible;
        fw.uiThread = std::this_thread::get_id();
        TakeScreen(width, height, Picture::SavedScreen);
    }
    if (start != nullptr && start() != 0) {
        CloseUnasked();
        return -1;
    }
    g_closed = false;
    desktop::Run(&g_closed);
    if (Instance() == nullptr)
        return 0;
    // The terminal went away under the loop: close without asking, so the
    // end function still runs (and stores the settings).
    CloseUnasked();
    return -1;
}

int VDesktop::GetPos(VRec* rect)
{
    FrameworkLock guard(Fw().lock);
    *rect = Instance() ? Instance()->m_rect : VRec();
    return 0;
}

// Nested calls are counted: only the outermost pair hands the terminal over.
int VDesktop::Suspend()
{
    VDesktop* desktop = Instance();
    if (desktop == nullptr || desktop->m_suspended++ > 0)
        return 0;
    desktop->Show(0);
    Console().Done();
    return 0;
}

int VDesktop::Resume()
{
    VDesktop* desktop = Instance();
    if (desktop == nullptr || desktop->m_suspended == 0 || --desktop->m_suspended > 0)
        return 0;
    EventLoop::NoteKey();
    int16_t width = desktop->Width();
    int16_t height = desktop->Height();
    // Without a terminal the desktop stays hidden; the loop ends at its next
    // look for input.
    if (Console().Init(&width, &height) != 0)
        return -1;
    bool resized = width != desktop->Width() || height != desktop->Height();
    {
        FrameworkLock guard(Fw().lock);
        TakeScreen(width, height, Picture::SavedScreen);
    }
    if (resized && desktop::Hooks().layout)
        desktop::Hooks().layout(width, height);
    {
        FrameworkLock guard(Fw().lock);
        desktop->m_flags |= kVisible;
    }
    RedrawAll();
    return 0;
}

int VDesktop::SetTitle(const char* text)
{
    std::string title = kTitleTag;
    if (text != nullptr)
        title = title + " " + kVersionTag + " - " + text;
    return Console().SetTitle(title.c_str());
}

int VDesktop::Quit(int force)
{
    VDesktop* desktop = Instance();
    if (desktop == nullptr)
        return 0;
    if (!force) {
        if (desktop::Settings().confirmExit && desktop::Hooks().confirmExit
            && desktop::Hooks().confirmExit() != kExitConfirmed)
            return 1;
        if (desktop->m_end && desktop->m_end() != 0)
            return 1;
        // Hidden while the windows go, so the screen is not composed for
        // each of them; shown again if one refuses.
        FrameworkLock guard(Fw().lock);
        desktop->m_flags &= ~kVisible;
        if (desktop->Destroy() != 0) {
            desktop->m_flags |= kVisible;
            RedrawAll();
            return 1;
        }
    }
    TearDown();
    return 0;
}

int VDesktop::Resize(VRec)
{
    VDesktop* desktop = Instance();
    int16_t width = 0;
    int16_t height = 0;
    if (desktop == nullptr || Console().GetSize(&width, &height) != 0 || width <= 0 || height <= 0)
        return 0;
    {
        FrameworkLock guard(Fw().lock);
        // Hidden while the windows are moved, so the screen is composed once.
        uint32_t shown = desktop->m_flags & kVisible;
        desktop->m_flags &= ~kVisible;
        TakeScreen(width, height, Picture::Unknown);
        desktop->m_flags |= shown;
    }
    RedrawAll();
    return 0;
}

void VDesktop::RedrawAll()
{
    if (VDesktop* desktop = Instance())
        desktop->Redraw();
}

VWnd* VDesktop::GetFocus()
{
    FrameworkLock guard(Fw().lock);
    VWnd* window = Instance();
    while (window != nullptr) {
        VWnd* top = window->TopVisibleChild();
        if (top == nullptr)
            break;
        window = top;
    }
    return window;
}

int desktop::Run(const std::atomic<bool>* stop) { return EventLoop::Run(stop); }

int desktop::CtrlHeldMs() { return EventLoop::CtrlHeldMs(); }

bool desktop::CtrlHeldLong() { return EventLoop::CtrlHeldMs() > EventLoop::kCtrlHeldLongMs; }

// Sizes the desktop and the screen buffers to the terminal and takes the
// console's saved screen as the background. A console just taken shows
// that screen already; after a resize nothing on the terminal is known, so
// everything is written anew. The key bar goes to the last row, starting
// one column left of the screen so that the blank before its first key
// number is never seen.
void VDesktop::TakeScreen(int width, int height, Picture shown)
{
    Framework& fw = Fw();
    VDesktop* desktop = Instance();
    desktop->Move(VRec(0, 0, width, height));
    if (fw.screen.Width() != width || fw.screen.Height() != height)
        fw.screen.Resize(width, height);
    const Cell* saved = Console().SavedScreen();
    Cell* plane = desktop->CellAt(0, 0);
    if (plane != nullptr && saved != nullptr)
        std::copy_n(saved, static_cast<size_t>(width) * height, plane);
    else
        desktop->Fill(U' ', 0x07);
    if (shown == Picture::SavedScreen && plane != nullptr)
        fw.screen.SetFront(plane);
    else
        fw.screen.Invalidate();
    fw.ForgetCursor();
    if (desktop::Hooks().keyBar != nullptr)
        desktop::Hooks().keyBar->Move(VRec(-1, height - 1, width + 1, 1));
    KeepPopUpsOnScreen(*desktop);
}

// Ends without asking: the end function releases what the start function
// built, whatever it answers.
void VDesktop::CloseUnasked()
{
    if (VDesktop* desktop = Instance(); desktop && desktop->m_end)
        desktop->m_end();
    TearDown();
}

// Detaches what is left of the tree, frees the desktop and the buffers and
// gives the terminal back, which ends every running loop.
void VDesktop::TearDown()
{
    Framework& fw = Fw();
    {
        FrameworkLock guard(fw.lock);
        EventLoop::Close();
        VDesktop* desktop = Instance();
        desktop->m_flags &= ~kVisible;
        while (desktop->ChildCount() > 0) {
            VWnd* child = desktop->Child(0);
            if (child->Destroy() != 0 || (desktop->ChildCount() > 0 && desktop->Child(0) == child))
                child->Detach();
        }
        fw.desktop.reset();
        fw.screen.Resize(0, 0);
        fw.repaintDepth = 0;
    }
    g_closed = true;
    Console().Done();
}

void VScreenSaver() { EventLoop::StartSaverSoon(); }
