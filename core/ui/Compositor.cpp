// Composition of the window tree into the screen buffers.
#include "ui/Compositor.h"

#include "ui/ConsolePort.h"
#include "ui/Framework.h"
#include "vantor/VDesktop.h"
#include "vantor/VWnd.h"

namespace {

// Set when the cursor went to the console during this frame.
bool g_cursorSent = false;

// A shadow keeps the character and dims its colour: a bright foreground
// loses its brightness, anything else becomes dark grey, both on black.
uint8_t Darkened(uint8_t attr) { return (attr & 0x08) ? (attr & 0x07) : 0x08; }

VRec ScreenRect() { return VRec(0, 0, Fw().screen.Width(), Fw().screen.Height()); }

void DarkenCell(int x, int y, VRec clip)
{
    if (clip.Contains(x, y)) {
        Cell& cell = Fw().screen.BackRow(y)[x];
        cell.attr = Darkened(cell.attr);
    }
}

} // namespace

void Compositor::Redraw(VWnd& window)
{
    if (!window.IsInTree())
        return;
    FrameworkLock guard(Fw().lock);
    if (Fw().desktop == nullptr || window.m_composing || !Shown(window))
        return;
    if (Fw().repaintDepth == 0) {
        ComposeFrame();
        return;
    }
    ++Fw().repaintDepth;
    Compose(window, ClipOf(window));
    --Fw().repaintDepth;
}

void Compositor::ComposeFrame()
{
    Framework& fw = Fw();
    fw.screen.BeginFrame();
    g_cursorSent = false;
    ++fw.repaintDepth;
    Compose(*fw.desktop, ScreenRect());
    --fw.repaintDepth;
    fw.screen.MendWideHalves();
    if (fw.screen.Flush(Console()) > 0 || g_cursorSent)
        Console().Flush();
}

void Compositor::Compose(VWnd& window, VRec clip)
{
    window.m_composing = true;
    window.Paint();
    window.m_composing = false;
    Blit(window, clip);
    if (window.m_flags & VWnd::kShadow)
        CastShadow(window, clip);
    VRec inner = clip.Intersect(window.m_absRect);
    // A child's Paint may change the tree; walk the children as they were.
    std::vector<VWnd*> children = window.m_children;
    for (VWnd* child : children) {
        if (child->m_flags & VWnd::kVisible)
            Compose(*child, inner);
    }
    for (VWnd* child : children) {
        if ((child->m_flags & VWnd::kVisible) && (child->m_flags & VWnd::kOnTop))
            Compose(*child, inner);
    }
    if (&window == VDesktop::GetFocus())
        PlaceCursor(window, clip);
}

void Compositor::Blit(const VWnd& window, VRec clip)
{
    VRec abs = window.m_absRect;
    VRec area = clip.Intersect(abs).Intersect(ScreenRect());
    if (!window.m_plane || area.w == 0)
        return;
    for (int y = area.y; y < area.Bottom(); ++y) {
        const Cell* source
            = &window.m_plane[static_cast<size_t>(y - abs.y) * abs.w + (area.x - abs.x)];
        std::copy(source, source + area.w, Fw().screen.BackRow(y) + area.x);
    }
}

// The row below the window, shifted two columns right, and the two columns
// right of it from its second row down.
void Compositor::CastShadow(const VWnd& window, VRec clip)
{
    VRec abs = window.m_absRect;
    VRec area = clip.Intersect(ScreenRect());
    for (int x = abs.x + 2; x <= abs.Right() + 1; ++x)
        DarkenCell(x, abs.Bottom(), area);
    for (int y = abs.y + 1; y < abs.Bottom(); ++y) {
        DarkenCell(abs.Right(), y, area);
        DarkenCell(abs.Right() + 1, y, area);
    }
}

// The focused window's cursor goes to the console when it lies inside the
// area the window may draw in; an unchanged cursor is not sent again.
void Compositor::PlaceCursor(const VWnd& window, VRec clip)
{
    Framework& fw = Fw();
    int x = window.m_absRect.x + window.m_cursorX;
    int y = window.m_absRect.y + window.m_cursorY;
    if (!clip.Intersect(ScreenRect()).Contains(x, y))
        return;
    if (x != fw.cursorX || y != fw.cursorY) {
        Console().SetCursorPos(x, y);
        fw.cursorX = x;
        fw.cursorY = y;
        g_cursorSent = true;
    }
    if (window.m_cursorSize != fw.cursorSize) {
        Console().SetCursorSize(window.m_cursorSize);
        fw.cursorSize = window.m_cursorSize;
        g_cursorSent = true;
    }
}

// The window and all its ancestors are visible, up to the desktop.
bool Compositor::Shown(const VWnd& window)
{
    const VWnd* w = &window;
    for (; w->m_parent != nullptr; w = w->m_parent) {
        if (!(w->m_flags & VWnd::kVisible))
            return false;
    }
    return w == Fw().desktop.get() && (w->m_flags & VWnd::kVisible);
}

// Where the window may draw: inside every ancestor and the screen.
VRec Compositor::ClipOf(const VWnd& window)
{
    VRec clip = ScreenRect();
    for (const VWnd* w = window.m_parent; w != nullptr; w = w->m_parent)
        clip = clip.Intersect(w->m_absRect);
    return clip;
}
