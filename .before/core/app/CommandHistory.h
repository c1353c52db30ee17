// The command lines run from the prompt, oldest first, and the place from
// which Ctrl+E and Ctrl+X step through them.
#pragma once

#include "vantor/Cfg.h"

#include <string>
#include <string_view>
#include <vector>

class CommandHistory {
public:
    // Only the newest entries reach the store.
    static constexpr int kStored = 50;

    // "numHistory" and the entries "0", "1"...; a missing entry is empty.
    void Load(CfgHandle section);
    // The last kStored entries as "0"... in their order, then "numHistory".
    void Store(CfgHandle section) const;

    // A line already present is not added again; either way the position
    // moves just past it, so that the next step back recalls it.
    void Add(std::string_view line);
    // Step back or forward with wrapping; null when there is no entry.
    const std::string* Previous();
    const std::string* Next();

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Position() const { return m_position; }
    void Clear();

private:
    std::vector<std::string> m_entries;
    int m_position = 0;
};
