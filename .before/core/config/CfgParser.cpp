/*
 * Reads configuration text line by line into a CfgDocument. Parse splits the text into lines and
 * passes each one to Line. Line skips blank and comment lines, checks the first meaningful line as
 * the format line, and sends every other line to SectionLine or ValueLine. Those use a Scanner
 * over the single line, whose readers return null or a message. Each message becomes a Problem
 * that is counted, and only the first keeps its line and text. m_section points at the section
 * opened by the last good section line. An unknown version stops all further reading.
 */
#include "config/CfgParser.h"

#include "config/CfgFormat.h"

#include <charconv>
#include <cstdint>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns the digit's value, or -1 when the character is not a hex digit. Both letter cases are
// accepted, so "0aFF" reads as the bytes 0x0a and 0xff.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Compares after CfgFoldName, so "DW", "Dw" and "dw" all name the same type, as the hand-edit
// test's "BIN:" and "qw" show. The size check is only a quick exit.
bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CfgFoldName(a) == CfgFoldName(b);
}

// T picks the range check: "2147483648" fits int64_t but gives result_out_of_range for int32_t.
// The result is widened into out. An empty token, a lone "-", or leftover text such as "12abc",
// where from_chars stops at 'a', is reported as not a number. That check comes before the range
// check.
template<typename T> const char* ParseNumber(std::string_view token, int64_t& out)
{
    T value {};
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (token.empty() || error == std::errc::invalid_argument || end != token.data() + token.size())
        return "a decimal number was expected";
    if (error == std::errc::result_out_of_range)
        return "the number is out of range for its type";
    out = value;
    return nullptr;
}

} // namespace

// Walks one line. Each reader returns null on success or what was wrong.
class CfgParser::Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    { }

    bool AtEnd() const { return m_pos == m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    // The AtEnd test keeps Eat('\0') from matching the end of the line, where Peek also returns
    // '\0'.
    bool Eat(char c)
    {
        if (Peek() != c || AtEnd())
            return false;
        ++m_pos;
        return true;
    }

    // Text up to the next blank or the end of the line.
    std::string_view Token()
    {
        size_t start = m_pos;
        while (!AtEnd() && !IsBlank(m_text[m_pos]))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    // Or-ing with 0x20 maps 'A'..'Z' onto 'a'..'z' for the range test, for example 'D' (0x44)
    // becomes 'd' (0x64). The token ends at ':', a digit or a blank, which separates the type from
    // its value and the format word from its version.
    std::string_view Letters()
    {
        size_t start = m_pos;
        while (!AtEnd() && ((m_text[m_pos] | 0x20) >= 'a' && (m_text[m_pos] | 0x20) <= 'z'))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    // A quoted name or an unquoted one that ends before `stop`.
    const char* Name(char stop, std::string& out)
    {
        if (Peek() == '"')
            return Quoted(out);
        size_t end = m_text.find(stop, m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view name = m_text.substr(m_pos, end - m_pos);
        while (!name.empty() && IsBlank(name.back()))
            name.remove_suffix(1);
        m_pos += name.size();
        out = name;
        return name.empty() ? "a name was expected" : nullptr;
    }

    // Characters between the quotes are copied as they are, including '=', ']' and '#'. Only a
    // backslash is special. Text after the closing quote is left for the caller to check.
    const char* Quoted(std::string& out)
    {
        Eat('"');
        while (!AtEnd()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return nullptr;
            if (c != '\\') {
                out += c;
            } else if (const char* error = Escape(out)) {
                return error;
            }
        }
        return "the closing quote is missing";
    }

    // Takes one blank-free token, so "bin:" with nothing after it gives empty data. An odd length
    // such as "abc" fails before any digit is checked.
    const char* Hex(std::string& out)
    {
        std::string_view digits = Token();
        if (digits.size() % 2 != 0)
            return "binary data needs two hex digits per byte";
        for (size_t i = 0; i < digits.size(); i += 2) {
            int high = HexValue(digits[i]);
            int low = HexValue(digits[i + 1]);
            if (high < 0 || low < 0)
                return "binary data holds a character that is not a hex digit";
            out += static_cast<char>(high * 16 + low);
        }
        return nullptr;
    }

private:
    // A backslash at the end of the line reads as '\0' and falls to the unknown-escape case. \x
    // needs exactly two hex digits, so in "\x4\"" the quote fails as the low digit. m_pos moves
    // past the digits only on success. \x00 is refused because a text value cannot hold a NUL
    // byte.
    const char* Escape(std::string& out)
    {
        char c = AtEnd() ? '\0' : m_text[m_pos++];
        switch (c) {
        case 'n': out += '\n'; return nullptr;
        case 'r': out += '\r'; return nullptr;
        case 't': out += '\t'; return nullptr;
        case '"':
        case '\\': out += c; return nullptr;
        case 'x': break;
        default: return "an unknown escape after a backslash";
        }
        int high = HexValue(Peek());
        int low = m_pos + 1 < m_text.size() ? HexValue(m_text[m_pos + 1]) : -1;
        if (high < 0 || low < 0)
            return "\\x must be followed by two hex digits";
        if (high == 0 && low == 0)
            return "\\x00 cannot be stored in a text";
        m_pos += 2;
        out += static_cast<char>(high * 16 + low);
        return nullptr;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

// Strips one '\r' before each '\n', so CRLF text reads like LF text. A last line without '\n' is
// still read, and a final '\n' adds no empty line. m_line counts blank and comment lines as well,
// so firstLine matches the line number in the file.
CfgParser::Result CfgParser::Parse(std::string_view text)
{
    CfgParser parser;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++parser.m_line;
        parser.Line(line);
    }
    return std::move(parser.m_result);
}

void CfgParser::Line(std::string_view line)
{
    // Once the version is unknown, every later line is dropped without counting further problems.
    if (m_unknownVersion)
        return;
    Scanner scanner(line);
    scanner.SkipBlanks();
    // Only a '#' or ';' as the first non-blank character makes a comment. The same character after
    // a value is reported as unexpected text.
    if (scanner.AtEnd() || scanner.Peek() == '#' || scanner.Peek() == ';')
        return;
    if (line.find('\0') != std::string_view::npos) {
        Problem("the line holds a NUL byte");
        return;
    }
    // Only the first meaningful line is tried as the format line. If it is not one, the problem is
    // counted and the line is still read as a section or value line, so a file without the format
    // line loses none of its values.
    if (!m_sawVersion) {
        m_sawVersion = true;
        if (VersionLine(line))
            return;
    }
    // A line starting with '[' is always a section line, so a value name beginning with '[' must
    // be quoted to be read as a value.
    const char* error = scanner.Peek() == '[' ? SectionLine(scanner) : ValueLine(scanner);
    if (error != nullptr)
        Problem(error);
}

// Returns true for a bad version too, so that line is not read again as a value. "VantorConfig 2",
// "VantorConfig one" and "VantorConfig 1 beta" all set m_unknownVersion.
bool CfgParser::VersionLine(std::string_view line)
{
    Scanner scanner(line);
    scanner.SkipBlanks();
    if (!SameWord(scanner.Letters(), CfgFormat::kMagic)) {
        Problem("the file does not start with its format line");
        return false;
    }
    scanner.SkipBlanks();
    int64_t version = 0;
    const char* error = ParseNumber<int32_t>(scanner.Token(), version);
    scanner.SkipBlanks();
    if (error != nullptr || !scanner.AtEnd() || version != CfgFormat::kVersion) {
        // Lines of a format this program does not know may mean something else.
        Problem("the format version is not one this program can read");
        m_unknownVersion = true;
    }
    return true;
}

const char* CfgParser::SectionLine(Scanner& scanner)
{
    // Cleared first, so after a bad section line the values that follow are reported as outside
    // any section instead of landing in the previous section.
    m_section = nullptr;
    scanner.Eat('[');
    scanner.SkipBlanks();
    std::string name;
    if (const char* error = scanner.Name(']', name))
        return error;
    scanner.SkipBlanks();
    if (!scanner.Eat(']'))
        return "the section name must end with \"]\"";
    scanner.SkipBlanks();
    if (!scanner.AtEnd())
        return "unexpected text after the section name";
    // As the hand-edit test shows, "[main]" after "[Main]" gives the same section, so the values
    // after it join the earlier ones.
    m_section = &m_result.document.AddSection(name);
    return nullptr;
}

const char* CfgParser::ValueLine(Scanner& scanner)
{
    std::string name;
    if (const char* error = scanner.Name('=', name))
        return error;
    scanner.SkipBlanks();
    if (!scanner.Eat('='))
        return "\"=\" was expected after the name";
    scanner.SkipBlanks();
    // "float:1.5" passes the colon check and fails on the type word, while "b = dw" fails here
    // because no ':' follows.
    std::string_view type = scanner.Letters();
    if (!scanner.Eat(':'))
        return "a type was expected after \"=\" (dw:, qw:, sz: or bin:)";
    scanner.SkipBlanks();
    CfgValue value;
    // Stays as the message when the type word matches none of the four.
    const char* error = "the type is not dw, qw, sz or bin";
    if (SameWord(type, CfgFormat::kDw)) {
        value.type = CfgType::Dw;
        error = ParseNumber<int32_t>(scanner.Token(), value.number);
    } else if (SameWord(type, CfgFormat::kQw)) {
        value.type = CfgType::Qw;
        error = ParseNumber<int64_t>(scanner.Token(), value.number);
    } else if (SameWord(type, CfgFormat::kSz)) {
        value.type = CfgType::Sz;
        error = scanner.Peek() == '"' ? scanner.Quoted(value.bytes) : "a text must be in quotes";
    } else if (SameWord(type, CfgFormat::kBytes)) {
        value.type = CfgType::Bytes;
        error = scanner.Hex(value.bytes);
    }
    if (error != nullptr)
        return error;
    scanner.SkipBlanks();
    if (!scanner.AtEnd())
        return "unexpected text after the value";
    // Checked after the value is fully read, so a malformed value outside any section reports its
    // own fault instead.
    if (m_section == nullptr)
        return "a value outside any section";
    // The first value of a name is kept. With "good" already stored, "GOOD = dw:2" is refused
    // here.
    if (m_section->Find(name) != nullptr)
        return "a second value of the same name in this section";
    m_section->Set(name, std::move(value));
    return nullptr;
}

// Every problem is counted, but only the first one sets firstLine and firstProblem.
void CfgParser::Problem(const char* what)
{
    if (m_result.problems++ == 0) {
        m_result.firstLine = m_line;
        m_result.firstProblem = what;
    }
}
