#include "RarUnicodeName.h"

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The packed form: a high byte shared by many characters, then groups of
// four two-bit codes, each saying how the next characters are made: one
// byte with a zero high byte, one byte with the shared high byte, two bytes,
// or a run copied from the plain name (optionally shifted by a correction).
std::u16string Unpack(std::string_view plain, std::string_view packed)
{
    // No name is longer than this; the bound also ends a hostile field.
    constexpr size_t kLimit = 4096;
    std::u16string name;
    size_t at = 0;
    auto next
        = [&]() -> int { return at < packed.size() ? static_cast<uint8_t>(packed[at++]) : -1; };
    int high = next();
    int flags = 0;
    int flagBits = 0;
    while (at < packed.size() && name.size() < kLimit && high >= 0) {
        if (flagBits == 0) {
            flags = next();
            flagBits = 8;
        }
        int code = (flags >> 6) & 3;
        flags <<= 2;
        flagBits -= 2;
        if (code == 0 || code == 1) {
            int low = next();
            if (low < 0)
                break;
            name += static_cast<char16_t>(low | (code == 1 ? high << 8 : 0));
        } else if (code == 2) {
            int low = next();
            int top = next();
            if (top < 0)
                break;
            name += static_cast<char16_t>(low | top << 8);
        } else {
            int length = next();
            if (length < 0)
                break;
            int correction = (length & 0x80) ? next() : 0;
            if (correction < 0)
                break;
            for (int n = (length & 0x7F) + 2; n > 0 && name.size() < plain.size(); --n) {
                uint8_t byte = static_cast<uint8_t>(plain[name.size()]);
                name += (length & 0x80)
                    ? static_cast<char16_t>(((byte + correction) & 0xFF) | high << 8)
                    : static_cast<char16_t>(byte);
            }
        }
    }
    return name;
}

} // namespace

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string DecodeRarUnicodeName(std::string_view field)
{
    size_t zero = field.find('\0');
    if (zero == std::string_view::npos)
        return std::string(field);
    std::u16string name = Unpack(field.substr(0, zero), field.substr(zero + 1));
    // A name cannot hold a zero character; the packed form stops there.
    size_t end = name.find(u'\0');
    if (end != std::u16string::npos)
        name.resize(end);
    return Utf16ToUtf8(name);
}
