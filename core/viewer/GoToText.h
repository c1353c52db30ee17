// What the go-to dialog's text asks for: a line number ("25"), a line
// number in hexadecimal ("10h": the letter may stand anywhere after the
// digits) or a percentage of the file ("50%"). A text that does not parse
// means the first line.
#pragma once

#include <cstdint>
#include <string_view>

struct GoToTarget {
    enum Kind { Line, Percent };
    Kind kind = Line;
    // The line counted from 1 (0 also means the first), or the percentage
    // (0 to 100; anything else counts as 0).
    int64_t value = 0;

    static GoToTarget Parse(std::string_view text);
};

// The number at the start of `text` after blanks and an optional sign, in
// base 10 or 16 (where a "0x" may lead), read up to the first character
// that is no digit; `ok` is false when there is none.
struct ParsedNumber {
    bool ok = false;
    int64_t value = 0;

    static ParsedNumber Read(std::string_view text, int base);
};
