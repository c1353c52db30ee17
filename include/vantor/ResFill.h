// Filling a plug-in's string with values: each "%s" takes the next value,
// everything else is copied as it stands, so a translated text cannot make
// the filling read what it was not given.
#pragma once

#include <string>
#include <vector>

inline std::string ResFill(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%s") == 0 && next < values.size()) {
            text += values[next++];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
