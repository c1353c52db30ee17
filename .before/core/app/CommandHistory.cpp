/*
 * Keeps the command-line history in memory and mirrors its newest kStored lines into the store;
 * Add, Previous and Next share one position index.
 */
#include "app/CommandHistory.h"

#include "app/ConfigSection.h"

#include <algorithm>

void CommandHistory::Load(CfgHandle section)
{
    Clear();
    // A count of 2000000000 is clamped to 4096 by ReadCount, so only entries "4046" to "4095" are
    // read.
    int32_t count = ReadCount(section, "numHistory");
    // A count beyond what is ever stored comes from a damaged file: its
    // newest entries are the ones worth keeping.
    for (int32_t i = std::max(count - kStored, 0); i < count; ++i)
        m_entries.push_back(ReadSz(section, std::to_string(i).c_str(), ""));
}

void CommandHistory::Store(CfgHandle section) const
{
    // With 60 entries, first is 10 and entries 10..59 are renumbered "0".."49"; the count is
    // written last.
    int first = std::max(static_cast<int>(m_entries.size()) - kStored, 0);
    int stored = 0;
    for (int i = first; i < static_cast<int>(m_entries.size()); ++i)
        CfgSetSz(section, std::to_string(stored++).c_str(), m_entries[i].c_str());
    CfgSetDw(section, "numHistory", stored);
}

void CommandHistory::Add(std::string_view line)
{
    auto found = std::find(m_entries.begin(), m_entries.end(), line);
    if (found == m_entries.end())
        found = m_entries.emplace(m_entries.end(), line);
    // The position is one past the line: for {"make", "ls -l"}, adding "make" sets 1, and Previous
    // then returns "make".
    m_position = static_cast<int>(found - m_entries.begin()) + 1;
}

const std::string* CommandHistory::Previous()
{
    if (m_entries.empty())
        return nullptr;
    int count = static_cast<int>(m_entries.size());
    // The min pulls a position past the end, as Add leaves it, back onto the last entry; position
    // 0 wraps to the last entry.
    m_position = m_position <= 0 ? count - 1 : std::min(m_position, count) - 1;
    return &m_entries[m_position];
}

const std::string* CommandHistory::Next()
{
    if (m_entries.empty())
        return nullptr;
    int count = static_cast<int>(m_entries.size());
    m_position = m_position + 1 >= count ? 0 : m_position + 1;
    return &m_entries[m_position];
}

void CommandHistory::Clear()
{
    m_entries.clear();
    m_position = 0;
}
