// Where every window of the main screen goes: the menu bar and the clock
// on the top row, the two panels under them, the command line and the key
// bar at the bottom.
//
// The user's choice of the panels' split and height is kept as it was
// made, on the screen it was made on; each screen size maps it anew. So a
// screen made small and large again gets the same layout back, and
// start-up, resizing, switching the bars and the layout keys all place the
// windows by the one rule of ScreenLayout::For.
#pragma once

#include "vantor/VRec.h"

struct LayoutChoice {
    // The screen the sizes below were chosen on.
    int width = 80;
    int height = 25;
    // The right panel takes the rest of the width.
    int leftWidth = 40;
    int panelsHeight = 0;
    // The panels reach down to the command line whatever the rows.
    bool fill = true;

    bool operator==(const LayoutChoice&) const = default;
};

// The bars that take a row of their own.
struct ShownBars {
    bool menuBar = true;
    bool keyBar = true;
};

struct ScreenLayout {
    // Ctrl+Left and Ctrl+Right stop at this width, Ctrl+Up at this height.
    static constexpr int kMinPanelWidth = 2;
    static constexpr int kMinPanelHeight = 5;

    VRec menuBar;
    VRec clock;
    VRec leftPanel;
    VRec rightPanel;
    VRec prompt;
    VRec keyBar;

    bool operator==(const ScreenLayout&) const = default;

    // The windows on a screen of `width` by `height` cells.
    static ScreenLayout For(int width, int height, const LayoutChoice& choice, ShownBars bars);

    // The choice start-up reads from the stored sizes: widths that do not
    // add up to the screen's give the two halves; a height at least as tall
    // as the rows there are fills them.
    static LayoutChoice Stored(
        int width, int height, ShownBars bars, int panelsHeight, int leftWidth, int rightWidth);
    // The choice after Ctrl+Left (-1) or Ctrl+Right (+1) on this screen;
    // the same choice when the narrower side is at its least.
    static LayoutChoice MoveBorder(
        int width, int height, const LayoutChoice& choice, ShownBars bars, int step);
    // The choice after Ctrl+Up (-1) or Ctrl+Down (+1) on this screen; the
    // same choice at the least height or with the command line reached.
    static LayoutChoice ChangeHeight(
        int width, int height, const LayoutChoice& choice, ShownBars bars, int step);
};
