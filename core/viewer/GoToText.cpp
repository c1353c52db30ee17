#include "viewer/GoToText.h"

#include <limits>

namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

} // namespace

ParsedNumber ParsedNumber::Read(std::string_view text, int base)
{
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos)
        return {};
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    if (base == 16 && text.substr(at, 2).size() == 2 && text[at] == '0'
        && (text[at + 1] == 'x' || text[at + 1] == 'X') && at + 2 < text.size()
        && DigitValue(text[at + 2]) < 16)
        at += 2;
    ParsedNumber number;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (; at < text.size() && DigitValue(text[at]) < base; ++at) {
        number.ok = true;
        int digit = DigitValue(text[at]);
        // A number too large for the file is as good as the largest.
        number.value = number.value > (kMax - digit) / base ? kMax : number.value * base + digit;
    }
    if (negative)
        number.value = -number.value;
    return number;
}

GoToTarget GoToTarget::Parse(std::string_view text)
{
    if (text.find_first_of("hH") != std::string_view::npos)
        return { Line, ParsedNumber::Read(text, 16).value };
    if (text.find('%') != std::string_view::npos) {
        int64_t percent = ParsedNumber::Read(text, 10).value;
        return { Percent, percent < 0 || percent > 100 ? 0 : percent };
    }
    return { Line, ParsedNumber::Read(text, 10).value };
}
