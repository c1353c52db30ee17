// VFilePanel: quick search. Alt with a character starts it on the first
// row whose name begins with that character; while it runs, typed
// characters extend it as long as some row still matches, Backspace takes
// the last one back, and any other key ends it.
#include "panels/EntryText.h"
#include "panels/PanelColours.h"
#include "panels/PanelText.h"
#include "panels/VFilePanel.h"
#include "platform/Text.h"

namespace {

constexpr int kSearchLabel = 1148;

std::string UpperUtf8(char32_t ch)
{
    char utf8[4];
    return std::string(utf8, Text::Encode(Text::Upper(ch), utf8));
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    Text::UpperInPlace(upper.data(), upper.size());
    return upper;
}

bool IsModifierKey(uint8_t code) { return code >= Key::Shift && code <= Key::RightAlt; }

} // namespace

int VFilePanel::QuickSearch(KeyEvent key)
{
    bool typed = key.IsTyped() && key.ch != 0;
    if (typed && (m_search || (key.Mods() & KeyEvent::kAlt))) {
        std::string prefix = (m_search ? Upper(*m_search) : "") + UpperUtf8(key.ch);
        int row = FindRowStartingWith(prefix);
        if (row < 0)
            return m_search ? 0 : 1;
        char utf8[4];
        m_search = m_search.value_or("") + std::string(utf8, Text::Encode(key.ch, utf8));
        m_cursor = row;
        if (!m_search->empty() && !IsActive())
            SetFocus(1);
        Redraw();
        return 0;
    }
    if (!m_search || IsModifierKey(key.Code()))
        return 1;
    if (key.Code() == Key::Backspace && key.Mods() == 0) {
        m_search->erase(Text::PrevStart(*m_search, m_search->size()));
        if (m_search->empty())
            m_search.reset();
        Redraw();
        return 0;
    }
    EndQuickSearch();
    return 1;
}

// The first row whose upper-cased name begins with the (upper-cased)
// prefix, or -1.
int VFilePanel::FindRowStartingWith(const std::string& upperPrefix) const
{
    for (int row = 0; row < ListedCount(); ++row) {
        std::string_view name = EntryName(*m_listing[row]);
        if (name.size() >= upperPrefix.size()
            && Upper(name.substr(0, upperPrefix.size())) == upperPrefix)
            return row;
    }
    return -1;
}

void VFilePanel::EndQuickSearch()
{
    if (!m_search)
        return;
    m_search.reset();
    Redraw();
}

// The search line replaces the description of the cursor's entry, with
// the text cursor just after the text typed.
void VFilePanel::DrawQuickSearch()
{
    std::string line = PanelString(kSearchLabel) + *m_search;
    int columns = Text::Width(line);
    if (columns > Width() - 2)
        return;
    int y = Height() - 2;
    FillCells(1, y, Width() - 2, PanelColour(kPanelSelected));
    PutText(1, y, line, columns, PanelColour(kPanelSelected));
    PlaceCursor(1 + columns, y, 10);
}
