// File contents in any code page reach the viewer and the editor: every
// conversion must stay inside its buffers, UTF-16LE must come back as it
// was, and UTF-8 output must be a clean prefix of the UTF-8 it came from.
#include "platform/Text.h"
#include "vantor/CodePage.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kPages[] = { 65001, 1200, 866, 1251, 437, 1258, 20866 };

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsValidUtf8WithoutNul(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        Text::Char c = Text::Decode(text.substr(pos));
        if (!c.valid || c.ch == 0)
            return false;
        pos += c.size;
    }
    return true;
}

// Converts the units that UTF-8 input produced back into a buffer of as many
// bytes: what comes out is the start of the original, whole characters only.
void CheckUtf8Prefix(const std::string& text, const std::u16string& unicode)
{
    int units = static_cast<int>(unicode.find(u'\0'));
    if (unicode.find(u'\0') == std::u16string::npos)
        units = static_cast<int>(unicode.size());
    std::string back(static_cast<size_t>(units), '#');
    int result = UUctoCp(65001, unicode.data(), back.data(), units);
    std::string got = back.substr(0, back.find('\0'));
    Check(text.compare(0, got.size(), got) == 0);
    Check((result == 0) == (got.size() == text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int page = kPages[data[0] % std::size(kPages)];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    int count = static_cast<int>(page == 1200 ? text.size() / 2 : text.size());
    if (count == 0)
        return 0;
    std::u16string unicode(static_cast<size_t>(count), u'#');
    Check(UCptoUc(page, text.data(), unicode.data(), count) == 0);
    std::string back(static_cast<size_t>(page == 1200 ? 2 * count : count), '#');
    UUctoCp(page, unicode.data(), back.data(), count);
    if (page == 1200)
        Check(back == text.substr(0, back.size()));
    if (page == 65001 && IsValidUtf8WithoutNul(text))
        CheckUtf8Prefix(text, unicode);
    return 0;
}
