/*
 * Turns the go-to dialog's text into a target. Parse picks the kind from an 'h' or 'H', or a '%',
 * found anywhere in the text. Read then takes the leading number in the chosen base, after blanks
 * and a sign. Text with no digit yields value 0, which callers treat as the first line.
 */
#include "viewer/GoToText.h"

#include <charconv>
#include <limits>

ParsedNumber ParsedNumber::Read(std::string_view text, int base)
{
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos)
        return {};
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    std::string_view digits = text.substr(at);
    // For "0x10h" in base 16, the "0x" is dropped and from_chars reads 16, stopping at 'h'. The
    // size check leaves a bare "0x" to read as 0.
    if (base == 16 && digits.size() > 2 && digits[0] == '0'
        && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    ParsedNumber number;
    auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), number.value, base);
    // ok only says whether at least one digit was consumed; value stays 0 when none was.
    number.ok = end != digits.data();
    // A number too large for any file is as good as the largest.
    if (error == std::errc::result_out_of_range)
        number.value = std::numeric_limits<int64_t>::max();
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
        // For example, "-5%" reads -5 and "150%" reads 150, and both become 0.
        return { Percent, percent < 0 || percent > 100 ? 0 : percent };
    }
    return { Line, ParsedNumber::Read(text, 10).value };
}
