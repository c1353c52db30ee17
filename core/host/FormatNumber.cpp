/*
 * Writes an unsigned number into at most `width` characters, dividing it by 1024 up to three times
 * and adding k, M or G until its text fits; if it still does not fit after G, nothing is written
 * and -1 comes back.
 */
#include "vantor/Util.h"

#include <algorithm>

namespace {

constexpr char kSuffixes[] = { 'k', 'M', 'G' };
constexpr int kMaxReductions = 3;

int Digits(uint64_t value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

int TextLength(uint64_t value, int flags, bool suffix)
{
    int digits = Digits(value);
    // One comma for each full group of three after the first digit: 7 digits give (7 - 1) / 3 = 2.
    int separators = (flags & kNumberSeparators) ? (digits - 1) / 3 : 0;
    return digits + separators + (suffix ? 1 : 0);
}

} // namespace

// The length is measured on the reduced value itself after every division,
// never estimated, so what is written is exactly as long as announced.
int FormatNumber(char* destination, int width, uint64_t value, int flags)
{
    if (width < 2)
        return 0;
    int reductions = 0;
    while (TextLength(value, flags, reductions > 0) > width) {
        if (reductions == kMaxReductions)
            return -1;
        // Truncating: 123456789 becomes 120563, whose text "120,563k" is 8 characters.
        value /= 1024;
        ++reductions;
    }
    int length = TextLength(value, flags, reductions > 0);
    int padding = (flags & kNumberRightAlign) ? width - length : 0;
    std::fill_n(destination, padding, ' ');
    char* out = destination + padding + length;
    if (reductions > 0)
        *--out = kSuffixes[reductions - 1];
    for (int digit = 0;; ++digit) {
        if (digit > 0 && digit % 3 == 0 && (flags & kNumberSeparators))
            *--out = ',';
        *--out = static_cast<char>('0' + value % 10);
        value /= 10;
        if (value == 0)
            break;
    }
    return padding + length;
}
