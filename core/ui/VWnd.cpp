// VWnd: attaching and detaching, the tree, focus, showing and modal loops.
#include "vantor/VWnd.h"

#include "ui/Compositor.h"
#include "ui/ConsolePort.h"
#include "ui/Desktop.h"
#include "ui/Framework.h"
#include "vantor/VDesktop.h"

#include <algorithm>

namespace {

std::atomic<uint64_t> g_nextSerial { 0 };

void WaitUntilEnded(const std::atomic<bool>& ended)
{
    std::unique_lock<std::mutex> guard(Fw().modalMutex);
    Fw().modalEnded.wait(guard, [&ended] { return ended.load(); });
}

} // namespace

VWnd::VWnd() = default;

// A window deleted while still attached leaves the tree first, so no parent
// keeps a pointer to it.
VWnd::~VWnd()
{
    FrameworkLock guard(Fw().lock);
    if (IsInTree() && VWnd::Destroy() != 0) {
        while (!m_children.empty())
            m_children.front()->Detach();
        Detach();
    }
}

// The children are called under the framework lock, so a worker cannot
// destroy a window while its OnIdle runs; the list may change meanwhile
// (a child's idle work may open or close windows), hence the index walk.
int VWnd::OnIdle()
{
    FrameworkLock guard(Fw().lock);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnIdle();
    return 0;
}

int VWnd::Paint() { return 0; }

int VWnd::Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id)
{
    m_modalEnded = false;
    FrameworkLock guard(Fw().lock);
    VWnd* host = parent ? parent : Fw().desktop.get();
    if (host == nullptr || host == this || IsInTree())
        return -1;
    m_parent = host;
    m_owner = host;
    m_text = text ? text : "";
    m_flags = flags & ~kVisible;
    m_rect = rect;
    m_id = id;
    m_children.clear();
    m_absRect = VRec(host->m_absRect.x + rect.x, host->m_absRect.y + rect.y, rect.w, rect.h);
    m_order = host->ChildCount();
    m_serial = ++g_nextSerial;
    host->m_children.insert(host->m_children.begin(), this);
    AllocatePlane();
    SetFlags(flags);
    return 0;
}

int VWnd::Destroy()
{
    EndModal(-1);
    FrameworkLock guard(Fw().lock);
    if (!IsInTree())
        return 0;
    while (!m_children.empty()) {
        VWnd* child = m_children.front();
        if (child->Destroy() != 0)
            return 1;
        // An override that reported success without leaving must not keep
        // this loop going forever.
        if (!m_children.empty() && m_children.front() == child)
            child->Detach();
    }
    Show(0);
    Detach();
    m_text.clear();
    m_plane.reset();
    return 0;
}

int VWnd::Show(int show)
{
    FrameworkLock guard(Fw().lock);
    if (!show && !(m_flags & kVisible))
        return show;
    if (!IsInTree()) {
        m_flags = show ? (m_flags | kVisible) : (m_flags & ~kVisible);
        return show;
    }
    VWnd* before = VDesktop::GetFocus();
    m_flags = show ? (m_flags | kVisible) : (m_flags & ~kVisible);
    VWnd* after = VDesktop::GetFocus();
    if (before == after) {
        (!show && m_parent ? m_parent : this)->Redraw();
    } else if (show) {
        // Shown as the new top: focus it the regular way, so the window that
        // had the focus hears that it lost it.
        m_flags &= ~kVisible;
        SetFocus(1);
        Redraw();
    } else {
        // Visible for a moment, so the focus move tells the old chain.
        m_flags |= kVisible;
        if (after->HasFocus())
            SetFocus(0);
        else
            after->SetFocus(1);
        m_flags &= ~kVisible;
        if (m_parent)
            m_parent->Redraw();
    }
    return show;
}

int VWnd::SetFocus(int activate)
{
    FrameworkLock guard(Fw().lock);
    if (!activate) {
        if (VWnd* top = TopVisibleChild())
            top->SetFocus(0);
        return 0;
    }
    if (!IsInTree() || HasFocus())
        return 0;
    // Climb until the branch hangs from a window on the focus chain.
    VWnd* branch = this;
    VWnd* anchor = m_parent;
    for (;;) {
        if (anchor == nullptr)
            return 0;
        anchor->Raise(branch);
        branch->m_flags |= kVisible;
        if (anchor->HasFocus())
            break;
        branch = anchor;
        anchor = anchor->m_parent;
    }
    branch->Redraw();
    if (VWnd* previous = anchor->StepBelowTop())
        previous->SetFocus(0);
    FocusChain(branch, 1);
    return 0;
}

// Tells the new chain from `top` down to this window, and the windows below
// it along the top visible children, that they are focused now.
void VWnd::FocusChain(VWnd* top, int activate)
{
    std::vector<VWnd*> chain;
    for (VWnd* w = m_parent; w != nullptr && w != top->m_parent; w = w->m_parent)
        chain.insert(chain.begin(), w);
    for (VWnd* w = TopVisibleChild(); w != nullptr; w = w->TopVisibleChild())
        chain.push_back(w);
    for (VWnd* w : chain)
        w->SetFocus(activate);
}

int VWnd::HasFocus()
{
    FrameworkLock guard(Fw().lock);
    for (VWnd* w = VDesktop::GetFocus(); w != nullptr; w = w->m_parent) {
        if (w == this)
            return 1;
    }
    return 0;
}

int VWnd::OnKey(KeyEvent) { return 0; }

int VWnd::OnCommand(int code)
{
    if (m_owner != nullptr)
        m_owner->OnCommand(code);
    return 0;
}

int VWnd::DoModal()
{
    if (!IsInTree())
        return -1;
    SetFocus(1);
    if (OnUiThread())
        desktop::Run(&m_modalEnded);
    else
        WaitUntilEnded(m_modalEnded);
    // A loop that ended because the console went away ended no dialog.
    bool ended = m_modalEnded.exchange(false);
    return ended ? m_modalResult.load() : -1;
}

int VWnd::EndModal(int result)
{
    {
        std::lock_guard<std::mutex> guard(Fw().modalMutex);
        m_modalResult = result;
        m_modalEnded = true;
    }
    Fw().modalEnded.notify_all();
    // The user-interface thread may be waiting for input; let it see the end.
    if (!OnUiThread())
        Console().Wake();
    return 0;
}

int VWnd::SetFlags(uint32_t flags)
{
    FrameworkLock guard(Fw().lock);
    if ((flags ^ m_flags) & kVisible)
        Show(flags & kVisible);
    m_flags = flags;
    Redraw();
    return 0;
}

int VWnd::SetOwner(VWnd* owner)
{
    m_owner = owner ? owner : Fw().desktop.get();
    return 0;
}

int VWnd::SetId(uint32_t id)
{
    m_id = id;
    return 0;
}

int VWnd::GetRect(VRec* rect) const
{
    *rect = m_rect;
    return 0;
}

int VWnd::Move(VRec rect)
{
    FrameworkLock guard(Fw().lock);
    VRec origin = m_parent ? m_parent->m_absRect : VRec();
    m_absRect = VRec(origin.x + rect.x, origin.y + rect.y, rect.w, rect.h);
    for (VWnd* child : m_children)
        child->Move(child->m_rect);
    if (rect == m_rect)
        return 0;
    m_rect = rect;
    AllocatePlane();
    if ((m_flags & kVisible) && m_parent)
        m_parent->Redraw();
    return 0;
}

int VWnd::SetCursor(int x, int y, int size)
{
    PlaceCursor(x, y, size);
    Redraw();
    return 0;
}

int VWnd::SetText(const char* text)
{
    if (text == m_text.c_str())
        return 0;
    {
        FrameworkLock guard(Fw().lock);
        m_text = text ? text : "";
    }
    Redraw();
    return 0;
}

int VWnd::IsInTree() const
{
    FrameworkLock guard(Fw().lock);
    if (this == Fw().desktop.get())
        return 1;
    return m_parent != nullptr
        && std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this)
        != m_parent->m_children.end();
}

void VWnd::Redraw() { Compositor::Redraw(*this); }

VWnd* VWnd::TopVisibleChild() const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if ((*it)->m_flags & kVisible)
            return *it;
    }
    return nullptr;
}

// The visible child just below the top visible one: the window that was
// active before the top one was raised.
VWnd* VWnd::StepBelowTop() const
{
    bool topSeen = false;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (!((*it)->m_flags & kVisible))
            continue;
        if (topSeen)
            return *it;
        topSeen = true;
    }
    return nullptr;
}

Cell* VWnd::CellAt(int x, int y)
{
    if (!m_plane || x < 0 || y < 0 || x >= m_rect.w || y >= m_rect.h)
        return nullptr;
    return &m_plane[static_cast<size_t>(y) * m_rect.w + x];
}

const Cell* VWnd::CellAt(int x, int y) const { return const_cast<VWnd*>(this)->CellAt(x, y); }

void VWnd::Fill(char32_t ch, uint8_t attr)
{
    if (m_plane)
        std::fill_n(
            m_plane.get(), static_cast<size_t>(m_rect.w) * m_rect.h, Cell { ch, attr, 0, 0 });
}

void VWnd::PlaceCursor(int x, int y, int size)
{
    m_cursorX = static_cast<int16_t>(x);
    m_cursorY = static_cast<int16_t>(y);
    m_cursorSize = static_cast<int16_t>(size);
}

void VWnd::AllocatePlane()
{
    if (m_rect.w > 0 && m_rect.h > 0)
        m_plane = std::make_unique<Cell[]>(static_cast<size_t>(m_rect.w) * m_rect.h);
    else
        m_plane.reset();
}

void VWnd::Raise(VWnd* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        std::rotate(it, it + 1, m_children.end());
}

// Leaves the parent, keeping the order numbers of the siblings dense; the
// children, if any, are cut loose.
void VWnd::Detach()
{
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        for (VWnd* sibling : siblings) {
            if (sibling->m_order > m_order)
                --sibling->m_order;
        }
    }
    m_parent = nullptr;
    for (VWnd* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
}

void VWnd::FitInParent() { }
