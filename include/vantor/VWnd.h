// The window base class: every window of the program derives from VWnd.
//
// Windows form one tree under the desktop. Each window fills its own plane
// of cells in Paint; the framework composes all visible windows, back to
// front, into the screen (see Compositor). Children are kept in drawing
// order: index 0 is drawn first, the last visible child is the top one, and
// the focused window is found by following top visible children down from
// the desktop.
//
// Life of a window: constructed unattached, attached by Create (below its
// siblings), shown, focused and moved any number of times, detached by
// Destroy, deleted by its creator. All tree changes and all drawing run
// under the framework lock, so workers may create, show, redraw and destroy
// windows too; only the user-interface thread reads keys.
#pragma once

#include "vantor/Console.h"
#include "vantor/Export.h"
#include "vantor/KeyEvent.h"
#include "vantor/VRec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VEXPORT VWnd {
public:
    // Window flags the base class interprets; subclasses use the other bits.
    static constexpr uint32_t kVisible = 0x01;
    // Listed in the window list and reachable with Ctrl+Tab.
    static constexpr uint32_t kListed = 0x02;
    // Painted once more after all siblings, so it stays above them.
    static constexpr uint32_t kOnTop = 0x100;
    // While this window is on top, the window-switching keys do nothing.
    static constexpr uint32_t kNoSwitch = 0x800;
    static constexpr uint32_t kShadow = 0x1000;

    // The frame characters as code page 437 bytes: eight per style (top-left
    // corner, top edge, top-right corner, right edge, bottom-right corner,
    // bottom edge, bottom-left corner, left edge), then the left and right
    // tees that join a single-line separator to a single-line frame.
    static constexpr int kFrameTeeLeft = 24;
    static constexpr int kFrameTeeRight = 25;
    // The glyph of frame byte `index` (0 to 25).
    static char32_t FrameGlyph(int index);

    VWnd();
    virtual ~VWnd();
    VWnd(const VWnd&) = delete;
    VWnd& operator=(const VWnd&) = delete;

    // The frame styles of DrawFrame.
    static constexpr int kHalfBlockFrame = 0;
    static constexpr int kSingleFrame = 1;
    static constexpr int kDoubleFrame = 2;

    // The cursor's size in percent of a cell while the window has the focus.
    static constexpr int kCursorHidden = 0;
    static constexpr int kCursorInsert = 10; // a line: edit fields in insert mode
    static constexpr int kCursorCheckBox = 15;
    static constexpr int kCursorOverwrite = 100; // the whole cell

    // A frame of one of the styles above around the plane, with the text as
    // title; a title attribute of 0 is the frame attribute in reverse video.
    // -1 for a window without cells.
    virtual int DrawFrame(int style, uint8_t frameAttr, uint8_t titleAttr);
    // Called once per pass of the event loop; passed on to every child.
    virtual int OnIdle();
    // Fills the plane; the base draws nothing.
    virtual int Paint();
    // Attaches the window below its siblings; a null parent is the desktop.
    virtual int Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id);
    // Destroys the children, then detaches; 1 when a child refused.
    virtual int Destroy();
    // Shows (non-zero) or hides (0) the window; returns the argument.
    virtual int Show(int show);
    virtual int SetFocus(int activate);
    // 1 when the window is the focused window or one of its ancestors.
    virtual int HasFocus();
    virtual int OnKey(KeyEvent key);
    // Passed on to the owner.
    virtual int OnCommand(int code);
    // Brings the window to the front and waits until EndModal; returns the
    // value given to it, -1 when the window was destroyed meanwhile.
    virtual int DoModal();
    virtual int EndModal(int result);
    // After the parent changed its size: a window that must stay on the
    // screen places itself again. The base does nothing.
    virtual void FitInParent();

    uint32_t GetFlags() const { return m_flags; }
    int SetFlags(uint32_t flags);
    VWnd* GetOwner() const { return m_owner; }
    // A null owner means the desktop.
    int SetOwner(VWnd* owner);
    uint32_t GetId() const { return m_id; }
    int SetId(uint32_t id);
    // The rectangle relative to the parent.
    int GetRect(VRec* rect) const;
    VRec GetAbsRect() const { return m_absRect; }
    int Move(VRec rect);
    int SetCursor(int x, int y, int size);
    // Copies the text (null is empty) and redraws.
    int SetText(const char* text);
    const char* GetText() const { return m_text.c_str(); }
    // The parent's child count when the window was created, kept dense as
    // siblings are destroyed.
    int GetOrder() const { return m_order; }
    int IsInTree() const;
    void Redraw();

    VWnd* GetParent() const { return m_parent; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    VWnd* Child(int index) const { return m_children[index]; }
    // The visible child with the highest index, or null.
    VWnd* TopVisibleChild() const;
    // A number that identifies the window for as long as it is attached and
    // grows with every Create; it orders the window list.
    uint64_t Serial() const { return m_serial; }

    int Width() const { return m_rect.w; }
    int Height() const { return m_rect.h; }
    // The plane's cell at (x, y), or null outside the plane.
    Cell* CellAt(int x, int y);
    const Cell* CellAt(int x, int y) const;
    int CursorX() const { return m_cursorX; }
    int CursorY() const { return m_cursorY; }
    int CursorSize() const { return m_cursorSize; }

protected:
    // Fills the whole plane.
    void Fill(char32_t ch, uint8_t attr);
    // Stores the cursor without redrawing, for use inside Paint.
    void PlaceCursor(int x, int y, int size);

private:
    friend class Compositor;
    friend class EventLoop;
    friend class VDesktop;

    void DrawTitle(uint8_t attr);
    void AllocatePlane();
    void Raise(VWnd* child);
    void Detach();
    void FocusChain(VWnd* top, int activate);
    VWnd* StepBelowTop() const;

    std::atomic<bool> m_modalEnded { false };
    std::atomic<int> m_modalResult { 0 };
    VRec m_rect;
    VRec m_absRect;
    int16_t m_cursorX = 0;
    int16_t m_cursorY = 0;
    int16_t m_cursorSize = 0;
    uint32_t m_flags = 0;
    std::string m_text;
    uint32_t m_id = 0;
    int m_order = 0;
    VWnd* m_owner = nullptr;
    VWnd* m_parent = nullptr;
    std::vector<VWnd*> m_children;
    std::unique_ptr<Cell[]> m_plane;
    uint64_t m_serial = 0;
    bool m_composing = false;
};
