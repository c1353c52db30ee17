// The mapping of one single-byte code page to Unicode and back, built once
// from iconv and then shared read-only by every thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

class CodePageTable {
public:
    // The table of a known single-byte page, or null (an unknown number,
    // 1200 or 65001, or a page iconv cannot convert).
    static const CodePageTable* Get(int codePage);
    // The iconv name of a code page number, or "" when the number is unknown.
    static std::string IconvName(int codePage);

    // U+FFFD for a byte the page leaves undefined.
    char16_t ToUnicode(uint8_t byte) const { return m_toUnicode[byte]; }
    // The byte for a character, or '?' when the page lacks it.
    uint8_t FromUnicode(char16_t ch) const;

private:
    bool Build(const std::string& iconvName);

    std::array<char16_t, 256> m_toUnicode {};
    // (character, byte) sorted by character, for the way back.
    std::array<std::pair<char16_t, uint8_t>, 256> m_fromUnicode {};
    int m_fromCount = 0;
};
