// ScreenLayout: the one rule that maps the user's layout onto a screen.
#include "app/ScreenLayout.h"

#include <algorithm>

namespace {

// The command line stands on the last row, or above the key bar; on a
// screen too low for both it keeps the top row.
int PromptRow(int height, ShownBars bars)
{
    return std::max(height - (bars.keyBar ? 1 : 0) - 1, 0);
}

int MenuRows(ShownBars bars) { return bars.menuBar ? 1 : 0; }

// The rows between the menu bar and the command line.
int Room(int height, ShownBars bars)
{
    return std::max(PromptRow(height, bars) - MenuRows(bars), 0);
}

// The split keeps its share of a wider or narrower screen, and each panel
// keeps its least width while the screen has room for two of them.
int LeftWidth(int width, const LayoutChoice& choice)
{
    int left = width - width / 2;
    if (choice.width == width)
        left = choice.leftWidth;
    else if (choice.width > 0)
        left = (2 * choice.leftWidth * width + choice.width) / (2 * choice.width);
    int least = std::min(ScreenLayout::kMinPanelWidth, width / 2);
    return std::clamp(left, least, width - least);
}

// Panels that filled their rows fill them again; shorter ones keep their
// share of a taller or lower screen, and their least height while it fits.
int PanelsHeight(int height, const LayoutChoice& choice, ShownBars bars)
{
    int room = Room(height, bars);
    if (choice.fill)
        return room;
    int rows = choice.panelsHeight;
    if (choice.height != height)
        rows = rows * room / std::max(Room(choice.height, bars), 1);
    return std::clamp(rows, std::min(ScreenLayout::kMinPanelHeight, room), room);
}

// The choice as the screen shows it now, so that a layout key starts from
// what the user sees.
LayoutChoice Rebased(int width, int height, const LayoutChoice& choice, ShownBars bars)
{
    ScreenLayout layout = ScreenLayout::For(width, height, choice, bars);
    int rows = layout.leftPanel.h;
    return { width, height, layout.leftPanel.w, rows, rows >= Room(height, bars) };
}

} // namespace

ScreenLayout ScreenLayout::For(int width, int height, const LayoutChoice& choice, ShownBars bars)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    int top = MenuRows(bars);
    int left = LeftWidth(width, choice);
    int rows = PanelsHeight(height, choice, bars);
    ScreenLayout layout;
    layout.menuBar = VRec(0, 0, width, 1);
    // One column past the edge, as the clock has always been placed.
    layout.clock = VRec(width - 5, 0, 6, 1);
    layout.leftPanel = VRec(0, top, left, rows);
    layout.rightPanel = VRec(left, top, width - left, rows);
    layout.prompt = VRec(0, PromptRow(height, bars), width, 1);
    // From one column left of the screen, so the blank before the first key
    // number is never seen.
    layout.keyBar = VRec(-1, height - 1, width + 1, 1);
    return layout;
}

LayoutChoice ScreenLayout::Stored(
    int width, int height, ShownBars bars, int panelsHeight, int leftWidth, int rightWidth)
{
    if (leftWidth + rightWidth != width || leftWidth < 0 || rightWidth < 0)
        leftWidth = width - width / 2;
    return { width, height, leftWidth, panelsHeight, panelsHeight >= Room(height, bars) };
}

LayoutChoice ScreenLayout::MoveBorder(
    int width, int height, const LayoutChoice& choice, ShownBars bars, int step)
{
    LayoutChoice moved = Rebased(width, height, choice, bars);
    int shrinking = step < 0 ? moved.leftWidth : width - moved.leftWidth;
    if (shrinking <= kMinPanelWidth)
        return choice;
    moved.leftWidth += step;
    return moved;
}

LayoutChoice ScreenLayout::ChangeHeight(
    int width, int height, const LayoutChoice& choice, ShownBars bars, int step)
{
    LayoutChoice changed = Rebased(width, height, choice, bars);
    int room = Room(height, bars);
    if (step < 0 ? changed.panelsHeight <= kMinPanelHeight : changed.panelsHeight >= room)
        return choice;
    changed.panelsHeight += step;
    changed.fill = changed.panelsHeight >= room;
    return changed;
}
