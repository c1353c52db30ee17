/*
 * Builds and caches, per single-byte code page, a 256-entry byte-to-UTF-16 table and a sorted
 * reverse table, both filled by converting each byte through iconv. IconvName maps a page number
 * to an iconv encoding name. Get builds a page's table on its first request under a mutex and
 * keeps it in a process-wide map for later calls. FromUnicode answers the reverse direction by
 * binary search over the sorted pairs.
 */
#include "platform/CodePageTable.h"

#include "platform/Text.h"

#include <algorithm>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct NamedPage {
    int codePage;
    const char* name;
};

// clang-format off
constexpr NamedPage kNamedPages[] = {
    {437, "CP437"}, {850, "CP850"}, {852, "CP852"}, {855, "CP855"}, {857, "CP857"},
    {869, "CP869"}, {874, "CP874"}, {20866, "KOI8-R"}, {21866, "KOI8-U"},
    {1200, "UTF-16LE"}, {65001, "UTF-8"},
};
// clang-format on

// ISO-8859-n is 28590 + n; ISO-8859-12 was never published.
bool IsIsoPage(int codePage) { return codePage >= 28591 && codePage <= 28605 && codePage != 28602; }

class Iconv {
public:
    Iconv(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    { }
    ~Iconv()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts one byte from a fresh state into UTF-16LE; one unit or 0.
    char16_t ConvertByte(uint8_t byte)
    {
        // Resets the conversion state, so no state left behind by the previous byte changes how
        // this one converts.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(byte);
        char out[8];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return 0;
        // Pages that combine (1255, 1258) hold a base letter back until flushed.
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        // Only output of exactly one UTF-16 unit counts: a byte that gives nothing, or more than
        // one unit, yields 0, while U+041F written as the bytes 1F 04 gives 0x041F.
        if (outPtr - out != 2)
            return 0;
        return static_cast<char16_t>(
            static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8);
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string CodePageTable::IconvName(int codePage)
{
    for (const auto& page : kNamedPages) {
        if (page.codePage == codePage)
            return page.name;
    }
    // Example: 1251 gives CP1251, 28595 gives ISO-8859-5 below, and 867 falls through to an empty
    // name.
    if ((codePage >= 860 && codePage <= 866) || (codePage >= 1250 && codePage <= 1258))
        return "CP" + std::to_string(codePage);
    if (IsIsoPage(codePage))
        return "ISO-8859-" + std::to_string(codePage - 28590);
    return "";
}

const CodePageTable* CodePageTable::Get(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePageTable>> tables;
    if (codePage == 1200 || codePage == 65001)
        return nullptr;
    std::string name = IconvName(codePage);
    if (name.empty())
        return nullptr;
    std::lock_guard lock(mutex);
    auto found = tables.find(codePage);
    if (found == tables.end()) {
        auto table = std::make_unique<CodePageTable>();
        // A failed build is cached as null, so later requests for that page return null without
        // calling iconv again.
        if (!table->Build(name))
            table.reset();
        found = tables.emplace(codePage, std::move(table)).first;
    }
    return found->second.get();
}

bool CodePageTable::Build(const std::string& iconvName)
{
    Iconv toUnicode("UTF-16LE", iconvName.c_str());
    if (!toUnicode.Valid())
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        char16_t ch = toUnicode.ConvertByte(static_cast<uint8_t>(byte));
        // 0 is also ConvertByte's failure value, so only byte 0 may keep it; any other byte that
        // gives 0 becomes the replacement character, which is then kept out of the reverse table.
        m_toUnicode[byte] = ch != 0 || byte == 0 ? ch : char16_t(Text::kReplacement);
        if (m_toUnicode[byte] != Text::kReplacement)
            m_fromUnicode[m_fromCount++] = { m_toUnicode[byte], static_cast<uint8_t>(byte) };
    }
    // Sorted by character, then byte: where two bytes show the same
    // character, the way back takes the lower.
    std::sort(m_fromUnicode.begin(), m_fromUnicode.begin() + m_fromCount);
    return true;
}

uint8_t CodePageTable::FromUnicode(char16_t ch) const
{
    auto end = m_fromUnicode.begin() + m_fromCount;
    auto found = std::lower_bound(m_fromUnicode.begin(), end, ch,
        [](const auto& entry, char16_t value) { return entry.first < value; });
    // lower_bound finds the first pair for the character, and that pair holds the lowest byte; no
    // match gives '?'.
    return found != end && found->first == ch ? found->second : '?';
}
