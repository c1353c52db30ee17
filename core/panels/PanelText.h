// Texts the panels take from the language file.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// `format` with each "%d" replaced by the next of `numbers` and "%%" by "%".
// Everything else is copied as it is, so a translated text can never make
// the formatting read what it was not given.
std::string FormatCounts(const std::string& format, std::initializer_list<long long> numbers);

// The number of characters of a text, as edit fields count them for their
// cursor.
int CharCount(std::string_view text);
