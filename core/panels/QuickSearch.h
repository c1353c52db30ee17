// QuickSearch: the text of a panel's quick search and the rows it finds.
// A name matches when it begins with the text, whatever the case of
// either. The text only grows while some row still matches, so the search
// never shows a text that finds nothing.
#pragma once

#include "panels/PanelEntry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

class QuickSearch {
public:
    // The entries in row order.
    using Rows = std::span<const PanelEntry>;

    bool Running() const { return m_text.has_value(); }
    // What was typed; "" when no search runs.
    std::string_view Text() const { return m_text ? std::string_view(*m_text) : ""; }

    // Adds `ch` to the text, starting a search when none runs, if some
    // row's name begins with the longer text: the first such row. -1 when
    // none does; the text then stays as it was.
    int Extend(char32_t ch, Rows rows);
    // Takes the last character back; the search ends with the text's last
    // character. False when no search runs.
    bool TakeBack();
    // False when no search ran.
    bool End();

    // The first row whose name begins with `prefix`, or -1.
    static int FindRow(Rows rows, std::string_view prefix);

private:
    std::optional<std::string> m_text;
};
