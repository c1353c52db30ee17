// The grammar of a language file: top-level blocks ("strings", "dialog N",
// "menu N") of one statement per line, each closed by "end".
#include "res/LangParser.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "res/LangLexer.h"

namespace {

constexpr int kMaxNumber = 65535;
constexpr int kMaxSubmenuDepth = 16;
constexpr int64_t kMinCoord = -32768;
constexpr int64_t kMaxCoord = 32767;
constexpr int64_t kMaxWord = UINT32_MAX;

// The standard class numbers of dialog templates.
constexpr const char* kClassNames[] = { "Button", "Edit", "Static", "ListBox", "ScrollBar",
    "ComboBox" };
constexpr int kFirstClassNumber = 128;

bool IsTopKeyword(const std::string& word)
{
    return word == "strings" || word == "dialog" || word == "menu";
}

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
    if (first == last || *first == '+' || (base == 16 && *first == '-'))
        return false;
    auto [end, error] = std::from_chars(first, last, value, base);
    return error == std::errc() && end == last;
}

// How a token is named in a message; a text may hold line breaks, so it is not quoted.
std::string Shown(const LangToken& token)
{
    return token.kind == LangToken::Kind::Word ? "'" + token.value + "'" : "a text in quotes";
}

bool IsClassName(const std::string& word)
{
    for (char c : word) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-')
            return false;
    }
    return true;
}

std::string ClassNameOf(int64_t number)
{
    int index = static_cast<int>(number) - kFirstClassNumber;
    bool known = index >= 0 && index < static_cast<int>(std::size(kClassNames));
    return known ? kClassNames[index] : "";
}

class LangParser {
public:
    explicit LangParser(std::string_view text)
        : m_lexer(text)
    {
    }

    bool Parse(LangFile& file);
    LangParseError Error() const { return { m_errorLine, m_error }; }

private:
    // A block being read, for the messages about a missing "end".
    struct Block {
        std::string name;
        int line;
    };

    bool ParseTop(LangFile& file);
    bool ParseStrings(LangFile& file);
    bool ParseString(LangFile& file);
    bool ParseDialog(LangFile& file);
    bool ParseDialogItem(LangDialog& dialog);
    bool ParseClass(LangDialogItem& item);
    bool ParseMenu(LangFile& file);
    // `depth` counts the submenus around `menu`.
    bool ParseMenuBody(LangMenu& menu, const Block& block, int depth);
    bool ParseMenuItem(LangMenu& menu, int depth);

    bool NextInBlock(const Block& block);
    bool AtWord(const char* word) const;
    bool Number(const char* what, int64_t low, int64_t high, int64_t& value);
    bool ResourceNumber(const char* kind, std::map<int, int>& seen, int& number);
    bool Coord(const char* what, int64_t low, int32_t& value);
    bool Flags(uint32_t& flags);
    bool Text(const char* what, std::string& text);
    bool OptionalText(std::string& text);
    bool LineEnd();
    bool Unknown(const char* expected);
    bool Fail(std::string message);

    LangLexer m_lexer;
    std::vector<LangToken> m_tokens;
    size_t m_next = 0;
    std::map<int, int> m_stringLines, m_dialogLines, m_menuLines;
    int m_errorLine = 0;
    std::string m_error;
};

bool LangParser::Parse(LangFile& file)
{
    while (m_lexer.NextLine(m_tokens)) {
        m_next = 0;
        if (!ParseTop(file))
            return false;
    }
    return !m_lexer.Failed() || Fail(m_lexer.Error());
}

bool LangParser::ParseTop(LangFile& file)
{
    if (AtWord("strings"))
        return ParseStrings(file);
    if (AtWord("dialog"))
        return ParseDialog(file);
    if (AtWord("menu"))
        return ParseMenu(file);
    if (AtWord("end"))
        return Fail("'end' without a block to close");
    return Unknown("strings, dialog or menu");
}

// Reads the block's next line. False at its "end" (with no error) and when
// the block runs into the end of the file or the start of another block.
bool LangParser::NextInBlock(const Block& block)
{
    m_next = 0;
    if (!m_lexer.NextLine(m_tokens)) {
        if (m_lexer.Failed())
            return Fail(m_lexer.Error());
        m_errorLine = block.line;
        m_error = block.name + " has no 'end'";
        return false;
    }
    if (AtWord("end")) {
        ++m_next;
        LineEnd();
        return false;
    }
    if (m_tokens[0].kind == LangToken::Kind::Word && IsTopKeyword(m_tokens[0].value))
        return Fail("'" + m_tokens[0].value + "' inside " + block.name + " (line "
            + std::to_string(block.line) + "): is its 'end' missing?");
    return true;
}

bool LangParser::ParseStrings(LangFile& file)
{
    ++m_next;
    Block block { "the strings block", m_lexer.Line() };
    if (!LineEnd())
        return false;
    while (NextInBlock(block)) {
        if (!ParseString(file))
            return false;
    }
    return m_error.empty();
}

bool LangParser::ParseString(LangFile& file)
{
    int number;
    std::string text;
    if (!ResourceNumber("string", m_stringLines, number) || !Text("the string's text", text))
        return false;
    file.strings[number] = std::move(text);
    return LineEnd();
}

bool LangParser::ParseDialog(LangFile& file)
{
    ++m_next;
    int number;
    LangDialog dialog;
    if (!ResourceNumber("dialog", m_dialogLines, number) || !Coord("x", kMinCoord, dialog.x)
        || !Coord("y", kMinCoord, dialog.y) || !Coord("width", 0, dialog.w)
        || !Coord("height", 0, dialog.h) || !OptionalText(dialog.title) || !LineEnd())
        return false;
    Block block { "dialog " + std::to_string(number), m_lexer.Line() };
    while (NextInBlock(block)) {
        if (!ParseDialogItem(dialog))
            return false;
    }
    if (!m_error.empty())
        return false;
    file.dialogs[number] = std::move(dialog);
    return true;
}

bool LangParser::ParseDialogItem(LangDialog& dialog)
{
    LangDialogItem item;
    int64_t id;
    if (!ParseClass(item) || !Flags(item.flags) || !Coord("x", kMinCoord, item.x)
        || !Coord("y", kMinCoord, item.y) || !Coord("width", 0, item.w)
        || !Coord("height", 0, item.h) || !Number("the control id", 0, kMaxNumber, id)
        || !OptionalText(item.text) || !LineEnd())
        return false;
    item.id = static_cast<uint32_t>(id);
    dialog.items.push_back(std::move(item));
    return true;
}

// A class is a name, or a standard class number that stands for its name.
bool LangParser::ParseClass(LangDialogItem& item)
{
    const LangToken& token = m_tokens[m_next];
    int64_t number;
    if (token.kind == LangToken::Kind::Word && ToNumber(token.value, number)) {
        if (!Number("the class number", 0, kMaxNumber, number))
            return false;
        item.className = ClassNameOf(number);
        return true;
    }
    if (token.kind != LangToken::Kind::Word || !IsClassName(token.value))
        return Fail("expected a control class, found " + Shown(token));
    item.className = token.value;
    ++m_next;
    return true;
}

bool LangParser::ParseMenu(LangFile& file)
{
    ++m_next;
    int number;
    LangMenu menu;
    if (!ResourceNumber("menu", m_menuLines, number) || !OptionalText(menu.title) || !LineEnd())
        return false;
    Block block { "menu " + std::to_string(number), m_lexer.Line() };
    if (!ParseMenuBody(menu, block, 0))
        return false;
    file.menus[number] = std::move(menu);
    return true;
}

bool LangParser::ParseMenuBody(LangMenu& menu, const Block& block, int depth)
{
    while (NextInBlock(block)) {
        if (!ParseMenuItem(menu, depth))
            return false;
    }
    return m_error.empty();
}

bool LangParser::ParseMenuItem(LangMenu& menu, int depth)
{
    LangMenuItem item;
    if (AtWord("separator")) {
        ++m_next;
        item.flags = kLangSeparatorFlag;
        menu.items.push_back(std::move(item));
        return LineEnd();
    }
    bool submenu = AtWord("submenu");
    if (!submenu && !AtWord("item"))
        return Unknown("item, submenu, separator or end");
    ++m_next;
    int64_t value;
    if (!Number("the item's value", 0, kMaxWord, value) || !Text("the item's text", item.text)
        || (m_next < m_tokens.size() && !Flags(item.flags)) || !LineEnd())
        return false;
    item.value = static_cast<uint32_t>(value);
    if (!submenu) {
        if (item.flags & kLangSubmenuFlag)
            return Fail("flag 0x10 is for submenus only");
        menu.items.push_back(std::move(item));
        return true;
    }
    if (depth >= kMaxSubmenuDepth)
        return Fail("submenus are nested too deeply (at most " + std::to_string(kMaxSubmenuDepth)
            + " levels)");
    item.flags |= kLangSubmenuFlag;
    item.submenu = std::make_unique<LangMenu>();
    Block block { "submenu " + std::to_string(value), m_lexer.Line() };
    if (!ParseMenuBody(*item.submenu, block, depth + 1))
        return false;
    menu.items.push_back(std::move(item));
    return true;
}

bool LangParser::AtWord(const char* word) const
{
    return m_next < m_tokens.size() && m_tokens[m_next].kind == LangToken::Kind::Word
        && m_tokens[m_next].value == word;
}

bool LangParser::Number(const char* what, int64_t low, int64_t high, int64_t& value)
{
    if (m_next == m_tokens.size())
        return Fail(std::string("missing ") + what);
    const LangToken& token = m_tokens[m_next];
    if (token.kind != LangToken::Kind::Word || !ToNumber(token.value, value))
        return Fail(std::string("expected ") + what + ", found " + Shown(token));
    if (value < low || value > high)
        return Fail(std::string(what) + " " + token.value + " is out of range (" + std::to_string(low)
            + " to " + std::to_string(high) + ")");
    ++m_next;
    return true;
}

bool LangParser::ResourceNumber(const char* kind, std::map<int, int>& seen, int& number)
{
    std::string what = std::string(kind) + " number";
    int64_t value;
    if (!Number(what.c_str(), 1, kMaxNumber, value))
        return false;
    number = static_cast<int>(value);
    auto [first, added] = seen.emplace(number, m_lexer.Line());
    if (!added)
        return Fail(std::string(kind) + " " + std::to_string(number)
            + " is defined twice (first on line " + std::to_string(first->second) + ")");
    return true;
}

bool LangParser::Coord(const char* what, int64_t low, int32_t& value)
{
    int64_t number;
    if (!Number(what, low, kMaxCoord, number))
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool LangParser::Flags(uint32_t& flags)
{
    int64_t value;
    if (!Number("flags", 0, kMaxWord, value))
        return false;
    flags = static_cast<uint32_t>(value);
    return true;
}

bool LangParser::Text(const char* what, std::string& text)
{
    if (m_next == m_tokens.size() || m_tokens[m_next].kind != LangToken::Kind::Text)
        return Fail(std::string("expected ") + what + " in quotes");
    text = m_tokens[m_next++].value;
    return true;
}

bool LangParser::OptionalText(std::string& text)
{
    if (m_next < m_tokens.size() && m_tokens[m_next].kind == LangToken::Kind::Text)
        text = m_tokens[m_next++].value;
    return true;
}

bool LangParser::LineEnd()
{
    if (m_next == m_tokens.size())
        return true;
    const LangToken& token = m_tokens[m_next];
    std::string shown = token.kind == LangToken::Kind::Word ? "'" + token.value + "'" : "text in quotes";
    return Fail("unexpected " + shown + " at the end of the line");
}

// The line's first token is not one of the `expected` keywords.
bool LangParser::Unknown(const char* expected)
{
    const LangToken& token = m_tokens[0];
    if (token.kind == LangToken::Kind::Text)
        return Fail(std::string("expected ") + expected + ", found a text in quotes");
    return Fail("unknown keyword '" + token.value + "' (expected " + expected + ")");
}

bool LangParser::Fail(std::string message)
{
    m_errorLine = m_lexer.Line();
    m_error = std::move(message);
    return false;
}

} // namespace

bool ParseLanguage(std::string_view text, LangFile& file, LangParseError& error)
{
    LangParser parser(text);
    if (parser.Parse(file))
        return true;
    error = parser.Error();
    return false;
}
