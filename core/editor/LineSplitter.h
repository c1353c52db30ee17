// Splits bytes into lines while they arrive: after each read the lines
// whose ends have come in are cut off, while their bytes are still in the
// processor's cache; a second pass over a large file would fetch every
// byte from memory again.
//
// The text's line end is the first one found (CR LF, LF or NUL, in units
// of the unit size); only exact occurrences of it end lines after that.
#pragma once

#include "editor/LineStore.h"

#include <cstddef>
#include <string_view>

class LineSplitter {
public:
    explicit LineSplitter(size_t unitSize = 1)
        : m_unit(unitSize)
    { }

    // `bytes` holds everything read so far, at the same address every
    // time: the lines point into it.
    void Feed(std::string_view bytes);
    // What follows the last line end is the last line; hands the lines over.
    LineStore Finish(std::string_view bytes);

    // The line end found, None while there is none.
    LineEnd Found() const { return m_found; }
    size_t UnitSize() const { return m_unit; }

private:
    size_t m_unit;
    LineEnd m_found = LineEnd::None;
    size_t m_start = 0; // where the current line starts
    size_t m_scan = 0; // where the search for its end goes on
    LineStore m_lines;
};
