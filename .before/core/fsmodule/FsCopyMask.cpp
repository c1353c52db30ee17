#include "fsmodule/FsCopyMask.h"

#include <algorithm>

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the character at `at`: a lead byte and the continuation
// bytes it announces that are there.
size_t CharLength(std::string_view text, size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < wanted && at + length < text.size()
        && IsContinuation(static_cast<unsigned char>(text[at + length])))
        ++length;
    return length;
}

bool IsWild(char c) { return c == '*' || c == '?'; }

} // namespace

bool FsIsMask(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string FsApplyMask(std::string_view mask, std::string_view name)
{
    std::string result(mask);
    size_t at = 0; // in the result
    size_t from = 0; // in the name
    while (at < result.size() && from < name.size()) {
        size_t length = CharLength(name, from);
        std::string_view current = name.substr(from, length);
        if (result[at] == '*') {
            // The "*" has taken all it may once what follows it comes up.
            if (at + 1 < result.size() && result.compare(at + 1, length, current) == 0) {
                result.erase(at, 1);
            } else {
                result.insert(at, current);
                at += length;
                from += length;
            }
            continue;
        }
        if (result[at] == '?') {
            result.replace(at, 1, current);
            at += length;
        } else {
            at += CharLength(result, at);
        }
        from += length;
    }
    std::string tail = result.substr(at);
    std::erase_if(tail, IsWild);
    return result.substr(0, at) + tail;
}
