// Named sections of named values, kept in the order they were first stored.
//
// Section and value names compare without regard to ASCII case and keep the
// spelling they were first stored with, so "main" finds "Main" and a later
// store under "MAIN" does not rename it.
#pragma once

#include "config/CfgValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The lookup key of a name: its ASCII lower case.
std::string CfgFoldName(std::string_view name);

class CfgSectionData {
public:
    struct Entry {
        std::string name;
        CfgValue value;
    };

    explicit CfgSectionData(std::string name)
        : m_name(std::move(name))
    { }

    const std::string& Name() const { return m_name; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    const CfgValue* Find(std::string_view name) const;
    // Creates or replaces the value; a replaced value keeps its place and spelling.
    void Set(std::string_view name, CfgValue value);
    void Remove(std::string_view name);

private:
    std::string m_name;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index; // folded name -> entry
};

class CfgDocument {
public:
    const std::vector<CfgSectionData>& Sections() const { return m_sections; }
    const CfgSectionData* FindSection(std::string_view name) const;
    CfgSectionData* FindSection(std::string_view name);
    // The section of that name, created empty when absent.
    CfgSectionData& AddSection(std::string_view name);
    const CfgValue* Find(std::string_view section, std::string_view name) const;
    // Stores every section and value of `changes` over this document.
    void Apply(const CfgDocument& changes);
    size_t ValueCount() const;
    bool Empty() const { return m_sections.empty(); }

private:
    std::vector<CfgSectionData> m_sections;
    std::unordered_map<std::string, size_t> m_index; // folded name -> section
};
