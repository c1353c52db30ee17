// VFilePanel: the keys of the quick search and its line. Alt with a
// character starts it on the first row whose name begins with that
// character; while it runs, typed characters extend it as long as some row
// still matches, Backspace takes the last one back, and any other key ends
// it.
#include "panels/VFilePanel.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/CodePage.h"

namespace {

bool IsModifierKey(uint8_t code) { return code >= Key::Shift && code <= Key::RightAlt; }

} // namespace

int VFilePanel::SearchKey(KeyEvent key)
{
    bool typed = key.IsTyped() && key.ch != 0;
    if (typed && (m_search.Running() || (key.Mods() & KeyEvent::kAlt))) {
        bool running = m_search.Running();
        int row = m_search.Extend(key.ch, QuickSearch::Rows(Listing(), ListedCount()));
        if (row < 0)
            return running ? 0 : 1;
        m_cursor = row;
        if (!IsActive())
            SetFocus(1);
        Redraw();
        return 0;
    }
    if (!m_search.Running() || IsModifierKey(key.Code()))
        return 1;
    if (key.Code() == Key::Backspace && key.Mods() == 0) {
        m_search.TakeBack();
        Redraw();
        return 0;
    }
    if (m_search.End())
        Redraw();
    return 1;
}

// The search line replaces the description of the cursor's entry, with
// the text cursor just after the text typed.
void VFilePanel::DrawQuickSearch()
{
    std::string line = ResText(kStrSearchLabel) + std::string(m_search.Text());
    int columns = Text::Width(line);
    if (columns > Width() - 2)
        return;
    int y = Height() - 2;
    FillCells(1, y, Width() - 2, ColGet(kPalPanelSelected));
    PutText(1, y, line, columns, ColGet(kPalPanelSelected));
    PlaceCursor(1 + columns, y, kCursorInsert);
}
