// Screen composition: all visible windows, back to front, into the screen.
//
// Every redraw request from outside a composition recomposes the whole
// desktop into the back buffer; only the runs of cells that differ from
// what the terminal shows are written, followed by one flush. A Paint that
// itself asks for a redraw composes into the same back buffer, and only the
// outermost composition writes.
#pragma once

#include "vantor/VRec.h"

class VWnd;

class Compositor {
public:
    static void Redraw(VWnd& window);

private:
    static void ComposeFrame();
    static void Compose(VWnd& window, VRec clip);
    static void Blit(const VWnd& window, VRec clip);
    static void CastShadow(const VWnd& window, VRec clip);
    static void PlaceCursor(const VWnd& window, VRec clip);
    static bool Shown(const VWnd& window);
    static VRec ClipOf(const VWnd& window);
};
