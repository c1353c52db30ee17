/*
 * Reads one tokenized line of a language file through a cursor. Start resets the position and
 * hands out the token vector for the lexer to fill, then the readers take tokens from left to
 * right, each checking the token's kind and, for numbers, the range. A reader advances only on
 * success; on failure it writes its message through Fail into the string shared with the caller
 * and returns false, so a caller can stop at the first error.
 */
#include "res/LangStatement.h"

#include <charconv>

namespace {

// The widest and tallest screen a dialog or control may ask for: far beyond
// any terminal, yet a window this large still costs only a few megabytes.
constexpr int64_t kMaxCoord = kLangMaxSide;
// Equal to the largest uint32_t, so the cast in Flags keeps every accepted value.
constexpr int64_t kMaxFlags = UINT32_MAX;

// Decimal with an optional minus, or hexadecimal after "0x".
bool ToNumber(const std::string& word, int64_t& value)
{
    const char* first = word.data();
    const char* last = first + word.size();
    int base = 10;
    if (word.starts_with("0x") || word.starts_with("0X")) {
        first += 2;
        base = 16;
    }
    // Refuses an empty number, a plus sign and a minus after 0x; from_chars accepts a minus in any
    // base, so without this check 0x-1 would read as -1. "-0x1" takes the decimal path and stops
    // after -0, so it fails as well.
    if (first == last || *first == '+' || (base == 16 && *first == '-'))
        return false;
    auto [end, error] = std::from_chars(first, last, value, base);
    // end == last refuses trailing characters such as 12a; a value beyond int64_t reports
    // result_out_of_range and fails.
    return error == std::errc() && end == last;
}

bool IsNameChar(char c)
{
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // '.' is not a name character, so Bu.tton is refused.
    return letter || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

std::string Shown(const LangToken& token)
{
    return token.kind == LangToken::Kind::Word ? "'" + token.value + "'" : "a text in quotes";
}

std::vector<LangToken>& LangStatement::Start()
{
    m_next = 0;
    return m_tokens;
}

bool LangStatement::AtWord(const char* word) const
{
    return !AtEnd() && m_tokens[m_next].kind == LangToken::Kind::Word
        && m_tokens[m_next].value == word;
}

bool LangStatement::AtNumber() const
{
    int64_t value;
    return !AtEnd() && m_tokens[m_next].kind == LangToken::Kind::Word
        && ToNumber(m_tokens[m_next].value, value);
}

// The message repeats the token as written, so a hexadecimal value stays hexadecimal: "flags
// 0x100000000 is out of range (0 to 4294967295)".
bool LangStatement::Number(const char* what, int64_t low, int64_t high, int64_t& value)
{
    if (AtEnd())
        return Fail(std::string("missing ") + what);
    const LangToken& token = m_tokens[m_next];
    if (token.kind != LangToken::Kind::Word || !ToNumber(token.value, value))
        return Fail(std::string("expected ") + what + ", found " + Shown(token));
    if (value < low || value > high)
        return Fail(std::string(what) + " " + token.value + " is out of range ("
            + std::to_string(low) + " to " + std::to_string(high) + ")");
    ++m_next;
    return true;
}

bool LangStatement::Coord(const char* what, int64_t low, int32_t& value)
{
    int64_t number;
    if (!Number(what, low, kMaxCoord, number))
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool LangStatement::Flags(uint32_t& flags)
{
    int64_t value;
    if (!Number("flags", 0, kMaxFlags, value))
        return false;
    flags = static_cast<uint32_t>(value);
    return true;
}

bool LangStatement::Text(const char* what, std::string& text)
{
    if (AtEnd() || m_tokens[m_next].kind != LangToken::Kind::Text)
        return Fail(std::string("expected ") + what + " in quotes");
    text = m_tokens[m_next++].value;
    return true;
}

void LangStatement::OptionalText(std::string& text)
{
    if (!AtEnd() && m_tokens[m_next].kind == LangToken::Kind::Text)
        text = m_tokens[m_next++].value;
}

bool LangStatement::Name(const char* what, std::string& name)
{
    if (AtEnd())
        return Fail(std::string("missing ") + what);
    const LangToken& token = m_tokens[m_next];
    bool valid = token.kind == LangToken::Kind::Word;
    for (char c : token.value)
        valid = valid && IsNameChar(c);
    if (!valid)
        return Fail(std::string("expected ") + what + ", found " + Shown(token));
    name = m_tokens[m_next++].value;
    return true;
}

bool LangStatement::End()
{
    if (AtEnd())
        return true;
    const LangToken& token = m_tokens[m_next];
    std::string shown
        = token.kind == LangToken::Kind::Word ? "'" + token.value + "'" : "text in quotes";
    return Fail("unexpected " + shown + " at the end of the line");
}

bool LangStatement::Fail(std::string message)
{
    m_error = std::move(message);
    return false;
}
