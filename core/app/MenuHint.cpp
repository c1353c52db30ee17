/*
 * Draws a resource hint string, padded with one blank on each side, centred on the menu window's
 * last row and clipped between column 2 and three columns before the right edge.
 */
#include "app/MenuHint.h"

#include "res/ResText.h"
#include "ui/MenuText.h"
#include "vantor/CodePage.h"
#include "vantor/VWnd.h"

#include <algorithm>

void DrawMenuHint(VWnd& menu, StringId hint)
{
    std::string text = " " + ResText(hint) + " ";
    int width = menu.Width();
    int row = menu.Height() - 1;
    // The length without the two padding blanks, so centring rests on the hint itself.
    int shown = MenuText::Shown(text, MenuText::Markers::Every) - 2;
    int start = std::max(width / 2 - shown / 2, 2);
    int end = width - 3;
    // The leading blank sits before the start, so at column 2 it is left out.
    int from = start > 2 ? start - 1 : start;
    std::string_view laid = start > 2 ? std::string_view(text) : std::string_view(text).substr(1);
    if (row < 1 || from >= end)
        return;
    uint8_t attr = ColGet(kPalMenu);
    MenuText::Lay(laid, MenuText::Markers::Every, attr, attr, menu.CellAt(from, row), end - from);
}
