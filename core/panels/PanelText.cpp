#include "panels/PanelText.h"

#include "platform/Text.h"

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
            out += std::to_string(*next++);
            ++i;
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
