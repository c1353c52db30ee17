/*
 * FormatCounts copies a format text one character at a time, putting the next number in place of
 * each "%d". When a braced list of forms follows that "%d", it calls WordFor, which appends the
 * form PluralForm picks for that number. CharCount counts characters by decoding UTF-8 one
 * character at a time.
 */
#include "panels/PanelText.h"

#include "platform/Text.h"

#include <string_view>
#include <vector>

namespace {

// Which of `forms` forms the word counted `count` times takes.
size_t PluralForm(long long count, size_t forms)
{
    // Negated in unsigned arithmetic so the most negative value still gets its magnitude without
    // signed overflow.
    unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                     : static_cast<unsigned long long>(count);
    if (forms < 3)
        return forms == 2 && n != 1 ? 1 : 0;
    // With three or more forms: 21 gives 0, 104 gives 1 (it ends in 4 and not in 12 to 14), and 12
    // and 25 give 2.
    if (n % 10 == 1 && n % 100 != 11)
        return 0;
    return n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14) ? 1 : 2;
}

// The form for `count` of a "{a|b|c}" at `at`, or after the blank there,
// with that blank; `at` moves past it. A brace that is not closed is text.
std::string WordFor(std::string_view format, size_t* at, long long count)
{
    std::string blank = format.substr(*at, 2) == " {" ? " " : "";
    size_t open = *at + blank.size();
    size_t close = format.find('}', open);
    // Returning with `at` unmoved leaves the blank and braces to be copied as text; in "%d  {a|b}"
    // there are two blanks, so open lands on a blank and not on a brace.
    if (open >= format.size() || format[open] != '{' || close == std::string_view::npos)
        return {};
    std::string_view inside = format.substr(open + 1, close - open - 1);
    *at = close + 1;
    std::vector<std::string_view> forms;
    for (size_t start = 0;;) {
        size_t bar = inside.find('|', start);
        forms.push_back(inside.substr(start, bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return blank.append(forms[PluralForm(count, forms.size())]);
}

} // namespace

std::string FormatCounts(const std::string& format, std::initializer_list<long long> numbers)
{
    std::string out;
    const long long* next = numbers.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        bool directive = format[i] == '%' && i + 1 < format.size();
        if (directive && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (directive && format[i + 1] == 'd' && next != numbers.end()) {
            long long count = *next++;
            out += std::to_string(count);
            size_t after = i + 2;
            out += WordFor(format, &after, count);
            // Set to one before the next character, since the loop adds one: past the braces, or
            // right after the "d".
            i = after - 1;
        } else {
            out += format[i];
        }
    }
    return out;
}

int CharCount(std::string_view text)
{
    int count = 0;
    for (size_t at = 0; at < text.size(); at += Text::Decode(text.substr(at)).size)
        ++count;
    return count;
}
