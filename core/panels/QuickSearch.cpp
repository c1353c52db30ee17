/*
 * Extend builds the longer text and keeps it only when FindRow finds a row for it. TakeBack cuts
 * the last whole UTF-8 character and ends the search once the text is empty.
 */
#include "panels/QuickSearch.h"

#include "platform/Text.h"

namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    Text::UpperInPlace(upper.data(), upper.size());
    return upper;
}

std::string Utf8(char32_t ch)
{
    char utf8[4];
    return std::string(utf8, Text::Encode(ch, utf8));
}

} // namespace

int QuickSearch::Extend(char32_t ch, Rows rows)
{
    std::string text = std::string(Text()) + Utf8(ch);
    int row = FindRow(rows, text);
    if (row >= 0)
        m_text = std::move(text);
    return row;
}

bool QuickSearch::TakeBack()
{
    if (!m_text)
        return false;
    // PrevStart finds where the last character begins, so a two-byte É goes at once.
    m_text->erase(Text::PrevStart(*m_text, m_text->size()));
    if (m_text->empty())
        m_text.reset();
    return true;
}

bool QuickSearch::End()
{
    bool running = Running();
    m_text.reset();
    return running;
}

int QuickSearch::FindRow(Rows rows, std::string_view prefix)
{
    std::string upperPrefix = Upper(prefix);
    for (size_t row = 0; row < rows.size(); ++row) {
        std::string_view name = rows[row].Name();
        // The size check guards the substr; an empty prefix matches the first row.
        if (name.size() >= upperPrefix.size()
            && Upper(name.substr(0, upperPrefix.size())) == upperPrefix)
            return static_cast<int>(row);
    }
    return -1;
}
