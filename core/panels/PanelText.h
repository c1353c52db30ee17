// Texts the panels take from the language file.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// `format` with each "%d" replaced by the next of `numbers` and "%%" by "%".
// A "{one|many}" right after a "%d" gives the word for that number: "1
// file", "2 files". With three forms the language counts as Russian does
// ("{one|few|many}": 1 and 21, 2 to 4 and 22 to 24, the rest); with one
// form that form is always taken. Everything else is copied as it is, so a
// translated text can never make the formatting read what it was not given.
std::string FormatCounts(const std::string& format, std::initializer_list<long long> numbers);

// The number of characters of a text, as edit fields count them for their
// cursor.
int CharCount(std::string_view text);
