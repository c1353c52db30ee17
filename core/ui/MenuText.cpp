#include "ui/MenuText.h"

#include "platform/Text.h"

#include <algorithm>

namespace MenuText {

namespace {

// Splits the text into what is shown: runs of plain text and the hot-key
// characters, each handed to `part(text, isHotKey)`. A "~" that ends the
// text marks nothing; the first one is shown, later ones are skipped.
template<typename Part> void Walk(std::string_view text, Markers markers, Part part)
{
    bool marked = false;
    while (!text.empty()) {
        size_t tilde = markers == Markers::Every || !marked ? text.find('~') : text.npos;
        part(text.substr(0, tilde), false);
        if (tilde == text.npos)
            return;
        text.remove_prefix(tilde + 1);
        if (text.empty()) {
            if (markers == Markers::First)
                part("~", false);
            return;
        }
        size_t size = Text::Decode(text).size;
        part(text.substr(0, size), true);
        text.remove_prefix(size);
        marked = true;
    }
}

} // namespace

int Columns(std::string_view text) { return Text::Width(text); }

int Shown(std::string_view text, Markers markers)
{
    int columns = 0;
    Walk(text, markers, [&columns](std::string_view part, bool) { columns += Text::Width(part); });
    return columns;
}

char32_t HotKey(std::string_view text)
{
    size_t tilde = text.find('~');
    if (tilde == text.npos || tilde + 1 == text.size())
        return 0;
    return Text::Decode(text.substr(tilde + 1)).ch;
}

int Lay(
    std::string_view text, Markers markers, uint8_t attr, uint8_t hotAttr, Cell* cells, int columns)
{
    int used = 0;
    Walk(text, markers, [&](std::string_view part, bool hot) {
        if (used < columns)
            used += Text::LayCells(part, hot ? hotAttr : attr, cells + used, columns - used);
    });
    return used;
}

std::string Plain(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    if (size_t tilde = text.find('~'); tilde != std::string::npos)
        text.insert(tilde, 1, '~');
    return text;
}

} // namespace MenuText
