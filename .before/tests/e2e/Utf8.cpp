// Encoding and decoding UTF-8 without a locale.
#include "Utf8.h"

namespace e2e {

std::string EncodeUtf8(char32_t ch)
{
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
        return out;
    }
    // Continuation bytes needed: U+00E9 has tail 1, giving 0xC3 (0xC0 | 0xE9 >> 6), then 0xA9
    // (0x80 | 0x29).
    int tail = ch < 0x800 ? 1 : ch < 0x10000 ? 2 : 3;
    constexpr unsigned char kLead[] = { 0, 0xC0, 0xE0, 0xF0 };
    out += static_cast<char>(kLead[tail] | (ch >> (6 * tail)));
    for (int shift = 6 * (tail - 1); shift >= 0; shift -= 6)
        out += static_cast<char>(0x80 | ((ch >> shift) & 0x3F));
    return out;
}

Utf8Char DecodeUtf8(std::string_view text)
{
    auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return { lead, 1, true };
    // Continuation bytes (0x80 to 0xBF) and 0xF8 upward start nothing.
    size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A truncated sequence counts as one invalid byte.
    if (length == 0 || text.size() < length)
        return { lead, 1, false };
    // Keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t ch = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return { lead, 1, false };
        ch = (ch << 6) | (next & 0x3F);
    }
    return { ch, length, true };
}

} // namespace e2e
