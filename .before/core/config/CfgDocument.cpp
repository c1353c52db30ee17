/*
 * Keeps sections, and the values in each, in vectors in first-stored order, each beside a hash map
 * from the folded name to the vector position. Lookups, stores and removals fold the name with
 * CfgFoldName before using the map, so case never splits an entry. Apply merges one document into
 * another through AddSection and Set.
 */
#include "config/CfgDocument.h"

#include <utility>

// Only ASCII A to Z are lowered; every other byte, including those of multi-byte characters, stays
// as it is.
std::string CfgFoldName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

const CfgValue* CfgSectionData::Find(std::string_view name) const
{
    auto it = m_index.find(CfgFoldName(name));
    return it == m_index.end() ? nullptr : &m_entries[it->second].value;
}

void CfgSectionData::Set(std::string_view name, CfgValue value)
{
    // The current size is the position a new entry takes after push_back; when the name exists,
    // try_emplace keeps the old position and only the value changes.
    auto [it, added] = m_index.try_emplace(CfgFoldName(name), m_entries.size());
    if (added)
        m_entries.push_back({ std::string(name), std::move(value) });
    else
        m_entries[it->second].value = std::move(value);
}

void CfgSectionData::Remove(std::string_view name)
{
    auto it = m_index.find(CfgFoldName(name));
    if (it == m_index.end())
        return;
    size_t removed = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(removed));
    // The erase moved every later entry down one place, so each stored position above the removed
    // one drops by one.
    for (auto& [key, position] : m_index) {
        if (position > removed)
            --position;
    }
}

const CfgSectionData* CfgDocument::FindSection(std::string_view name) const
{
    auto it = m_index.find(CfgFoldName(name));
    return it == m_index.end() ? nullptr : &m_sections[it->second];
}

CfgSectionData* CfgDocument::FindSection(std::string_view name)
{
    return const_cast<CfgSectionData*>(std::as_const(*this).FindSection(name));
}

CfgSectionData& CfgDocument::AddSection(std::string_view name)
{
    auto [it, added] = m_index.try_emplace(CfgFoldName(name), m_sections.size());
    if (added)
        m_sections.emplace_back(std::string(name));
    return m_sections[it->second];
}

const CfgValue* CfgDocument::Find(std::string_view section, std::string_view name) const
{
    const CfgSectionData* data = FindSection(section);
    return data ? data->Find(name) : nullptr;
}

void CfgDocument::Apply(const CfgDocument& changes)
{
    for (const CfgSectionData& changed : changes.m_sections) {
        CfgSectionData& target = AddSection(changed.Name());
        for (const auto& entry : changed.Entries())
            target.Set(entry.name, entry.value);
    }
}

size_t CfgDocument::ValueCount() const
{
    size_t count = 0;
    for (const CfgSectionData& section : m_sections)
        count += section.Entries().size();
    return count;
}
