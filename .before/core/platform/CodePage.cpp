/*
 * Implements the code-page calls: which console, OEM and ANSI pages are in use, conversion between
 * a page and UTF-16 in both directions, and upper-casing. The OEM and ANSI pages come from the
 * first non-empty of LC_ALL, LC_CTYPE and LANG, matched by its language prefix. Each conversion
 * first passes CheckCall, then takes the UTF-8 path, the UTF-16 path or a single-byte
 * CodePageTable. Each conversion and UUpCase sets the error value through KeSetError, including on
 * success.
 */
#include "vantor/CodePage.h"

#include "platform/CodePageTable.h"
#include "platform/KeError.h"
#include "platform/Text.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int kUtf8 = 65001;
constexpr int kUtf16 = 1200;
constexpr int kErrorInvalidData = 13;
constexpr int kErrorBufferOverflow = 111;
constexpr char kDefaultChar = '?';

// The DOS and Windows pages of the user's language.
struct LanguagePages {
    const char* language;
    int oem;
    int ansi;
};

constexpr LanguagePages kLanguagePages[] = {
    { "en", 437, 1252 },
    { "ru", 866, 1251 },
    { "de", 850, 1252 },
};

const LanguagePages& UserLanguagePages()
{
    const char* locale = nullptr;
    for (const char* name : { "LC_ALL", "LC_CTYPE", "LANG" }) {
        locale = std::getenv(name);
        if (locale != nullptr && *locale != '\0')
            break;
    }
    std::string_view language = locale != nullptr ? locale : "";
    // "ru_RU.UTF-8" gives "ru", so 866 and 1251. "C", or no locale at all, matches no entry and
    // falls back to the first one.
    language = language.substr(0, language.find_first_of("_.@"));
    for (const auto& pages : kLanguagePages) {
        if (language == pages.language)
            return pages;
    }
    return kLanguagePages[0];
}

int Fail(int error)
{
    KeSetError(error);
    return -1;
}

int Succeed()
{
    KeSetError(0);
    return 0;
}

bool IsKnown(int codePage)
{
    return codePage == kUtf8 || codePage == kUtf16 || CodePageTable::Get(codePage) != nullptr;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The scalar at text[*pos], advancing *pos; '?' for an unpaired surrogate.
char32_t DecodeUtf16(const char16_t* text, int count, int* pos)
{
    char16_t unit = text[(*pos)++];
    if (IsHighSurrogate(unit) && *pos < count && IsLowSurrogate(text[*pos])) {
        char16_t low = text[(*pos)++];
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    return IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kDefaultChar : unit;
}

int Utf8ToUnicode(const char* text, char16_t* buffer, int count)
{
    std::string_view rest(text, static_cast<size_t>(count));
    int used = 0;
    while (!rest.empty()) {
        Text::Char c = Text::Decode(rest);
        rest.remove_prefix(c.size);
        if (c.ch >= 0x10000) {
            // U+1F600 splits back into D83D and DE00.
            buffer[used++] = static_cast<char16_t>(0xD800 + ((c.ch - 0x10000) >> 10));
            buffer[used++] = static_cast<char16_t>(0xDC00 + ((c.ch - 0x10000) & 0x3FF));
        } else {
            buffer[used++] = static_cast<char16_t>(c.ch);
        }
    }
    // `count` is both the number of input bytes and the buffer's length in units. A four-byte
    // sequence yields only two units, so for well-formed UTF-8 the units never outnumber the
    // bytes; the rest of the buffer is zeroed.
    std::fill(buffer + used, buffer + count, u'\0');
    return Succeed();
}

int UnicodeToUtf8(const char16_t* text, char* buffer, int count)
{
    int used = 0;
    for (int pos = 0; pos < count;) {
        char utf8[4];
        int size = Text::Encode(DecodeUtf16(text, count, &pos), utf8);
        // `count` is both the number of input units and the buffer size in bytes. One unit U+00E9
        // needs 2 bytes, so with count 1 the call zeroes the buffer and fails with 111.
        if (used + size > count) {
            std::memset(buffer + used, 0, static_cast<size_t>(count - used));
            return Fail(kErrorBufferOverflow);
        }
        std::memcpy(buffer + used, utf8, static_cast<size_t>(size));
        used += size;
    }
    std::memset(buffer + used, 0, static_cast<size_t>(count - used));
    return Succeed();
}

int Utf16LeToUnicode(const char* text, char16_t* buffer, int count)
{
    // `count` counts units, so `text` must hold 2 * count bytes; the low byte comes first.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        auto low = static_cast<uint8_t>(text[2 * i]);
        auto high = static_cast<uint8_t>(text[2 * i + 1]);
        buffer[i] = static_cast<char16_t>(low | high << 8);
    }
    return Succeed();
}

int UnicodeToUtf16Le(const char16_t* text, char* buffer, int count)
{
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        buffer[2 * i] = static_cast<char>(text[i] & 0xFF);
        buffer[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return Succeed();
}

// The checks both directions share; 1 when the call is a valid conversion.
int CheckCall(int codePage, const void* text, const void* buffer, int count)
{
    // All null and a count of zero is a probe that only asks whether the page is known.
    if (text == nullptr && buffer == nullptr && count == 0)
        return IsKnown(codePage) ? Succeed() : Fail(KeErr::InvalidParameter);
    if (text == nullptr || buffer == nullptr || count <= 0 || !IsKnown(codePage))
        return Fail(KeErr::InvalidParameter);
    return 1;
}

} // namespace

int UGetConCp() { return kUtf8; }

int UGetOemCp() { return UserLanguagePages().oem; }

int UGetAnsiCp() { return UserLanguagePages().ansi; }

int UCptoUc(int codePage, const char* text, char16_t* buffer, int count)
{
    int check = CheckCall(codePage, text, buffer, count);
    if (check != 1)
        return check;
    if (codePage == kUtf8)
        return Utf8ToUnicode(text, buffer, count);
    if (codePage == kUtf16)
        return Utf16LeToUnicode(text, buffer, count);
    const CodePageTable* table = CodePageTable::Get(codePage);
    // Single-byte pages map each byte to one unit, so `count` serves as both lengths.
    for (int i = 0; i < count; ++i)
        buffer[i] = table->ToUnicode(static_cast<uint8_t>(text[i]));
    return Succeed();
}

int UUctoCp(int codePage, const char16_t* text, char* buffer, int count)
{
    int check = CheckCall(codePage, text, buffer, count);
    if (check != 1)
        return check;
    if (codePage == kUtf8)
        return UnicodeToUtf8(text, buffer, count);
    if (codePage == kUtf16)
        return UnicodeToUtf16Le(text, buffer, count);
    const CodePageTable* table = CodePageTable::Get(codePage);
    for (int i = 0; i < count; ++i)
        buffer[i] = static_cast<char>(table->FromUnicode(text[i]));
    return Succeed();
}

int UUpCase(char* text, int length)
{
    // Null text is accepted only together with length 0.
    if (length < 0 || (text == nullptr && length > 0))
        return Fail(KeErr::InvalidParameter);
    if (length == 0)
        return Succeed();
    // A zero result from UpperInPlace is reported as invalid data.
    if (Text::UpperInPlace(text, static_cast<size_t>(length)) == 0)
        return Fail(kErrorInvalidData);
    return Succeed();
}
