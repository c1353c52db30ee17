// UTF-8 one character at a time, as keys are typed and cells are read.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

struct Utf8Char {
    char32_t ch = 0;
    size_t length = 0; // bytes taken; 1 for a byte that starts no valid character
    bool valid = false;
};

std::string EncodeUtf8(char32_t ch);
// The character at the start of `text`, which must not be empty.
Utf8Char DecodeUtf8(std::string_view text);

} // namespace e2e
