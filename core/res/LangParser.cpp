// The grammar of a language file: top-level blocks ("strings", "dialog N",
// "menu N") of one statement per line, each closed by "end".
#include "res/LangParser.h"

#include "res/LangLexer.h"
#include "res/LangStatement.h"

#include <cstdint>

namespace {

// ParseLanguage runs a LangParser over the text, and the parser reads the text line by line
// through the lexer into one reused statement. ParseTop picks a block parser by the first word,
// and each block parser pulls its lines through NextInBlock until "end". The first failure is
// written into m_error through m_line, and every caller then returns false at once. Dialogs and
// menus go into the file only when their whole block has parsed; each string goes in as soon as
// its own line is read. Three maps remember where each resource number was first defined, so a
// repeated number is rejected.
constexpr int64_t kMaxNumber = 65535;
// Positions may be negative, down to minus the largest side, so a dialog or control can start left
// of or above its parent.
constexpr int64_t kMinCoord = -kLangMaxSide;
// More controls or items than a screen could show is no language file.
constexpr size_t kMaxItems = 1000;
// Every window of a dialog is made with cells of its own size: the dialog
// and its controls together may take what two screens of the largest size
// hold (the controls lie on the dialog), not a screen for each control.
constexpr int64_t kMaxDialogCells = 2 * kLangMaxSide * kLangMaxSide;
// The range of an item's value is that of uint32_t, so the cast when the item is stored loses
// nothing.
constexpr int64_t kMaxValue = UINT32_MAX;
// This is compared with the depth that ParseMenuBody passes down, and it bounds the recursion that
// nested submenus cause.
constexpr int kMaxSubmenuDepth = 16;

// The standard class numbers of dialog templates.
constexpr const char* kClassNames[]
    = { "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" };
// 128 names "Button" and 133 names "ComboBox".
constexpr int64_t kFirstClassNumber = 128;

// NextInBlock uses this to notice a new block that begins before the current one is closed.
bool IsTopKeyword(const LangToken& token)
{
    return token.kind == LangToken::Kind::Word
        && (token.value == "strings" || token.value == "dialog" || token.value == "menu");
}

std::string ClassNameOf(int64_t number)
{
    // A number outside the table gives an empty name and no error: 127 gives index -1 and 134
    // gives index 6.
    int64_t index = number - kFirstClassNumber;
    bool known = index >= 0 && index < static_cast<int64_t>(std::size(kClassNames));
    return known ? kClassNames[index] : "";
}

class LangParser {
public:
    // m_line is given m_error, and m_error is declared before m_line, so it is constructed first.
    explicit LangParser(std::string_view text)
        : m_lexer(text)
        , m_line(m_error)
    { }

    bool Parse(LangFile& file);
    // A missing "end" is reported at the line where the block opened; every other error is
    // reported at the line last read.
    LangParseError Error() const { return { m_errorLine ? m_errorLine : m_lexer.Line(), m_error }; }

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
    bool ResourceNumber(const char* kind, std::map<int, int>& seen, int& number);
    bool Unknown(const char* expected);
    bool TooMany(const Block& block);
    bool Ok() const { return m_error.empty(); }

    LangLexer m_lexer;
    std::string m_error;
    int m_errorLine = 0; // 0: the line last read
    LangStatement m_line;
    // Each map holds resource number to the line of its first definition, which the duplicate
    // message quotes.
    std::map<int, int> m_stringLines, m_dialogLines, m_menuLines;
};

bool LangParser::Parse(LangFile& file)
{
    while (m_lexer.NextLine(m_line.Start())) {
        if (!ParseTop(file))
            return false;
    }
    // At the end of the input, success is returned only if the lexer did not stop on an error;
    // otherwise its message is recorded and Fail returns false.
    return !m_lexer.Failed() || m_line.Fail(m_lexer.Error());
}

bool LangParser::ParseTop(LangFile& file)
{
    if (m_line.AtWord("strings"))
        return ParseStrings(file);
    if (m_line.AtWord("dialog"))
        return ParseDialog(file);
    if (m_line.AtWord("menu"))
        return ParseMenu(file);
    if (m_line.AtWord("end"))
        return m_line.Fail("'end' without a block to close");
    return Unknown("strings, dialog or menu");
}

// Reads the block's next line. False at its "end" (with no error) and when
// the block runs into the end of the file or the start of another block.
bool LangParser::NextInBlock(const Block& block)
{
    if (!m_lexer.NextLine(m_line.Start())) {
        if (m_lexer.Failed())
            return m_line.Fail(m_lexer.Error());
        // When the input runs out, the error points back to the block's header line rather than
        // the end of the file.
        m_errorLine = block.line;
        return m_line.Fail(block.name + " has no 'end'");
    }
    // "end" also returns false, but leaves m_error empty; that is why each loop over NextInBlock
    // ends with Ok() to tell a closed block from a failure.
    if (m_line.AtWord("end")) {
        m_line.Skip();
        m_line.End();
        return false;
    }
    if (IsTopKeyword(m_line.First()))
        return m_line.Fail(Shown(m_line.First()) + " inside " + block.name + " (line "
            + std::to_string(block.line) + "): is its 'end' missing?");
    return true;
}

bool LangParser::ParseStrings(LangFile& file)
{
    m_line.Skip();
    // m_lexer.Line() here is the header's own line.
    Block block { "the strings block", m_lexer.Line() };
    if (!m_line.End())
        return false;
    while (NextInBlock(block)) {
        if (!ParseString(file))
            return false;
    }
    return Ok();
}

bool LangParser::ParseString(LangFile& file)
{
    int number;
    std::string text;
    if (!ResourceNumber("string", m_stringLines, number) || !m_line.Text("the string's text", text)
        || !m_line.End())
        return false;
    // Numbers are unique by the time a string is stored, so this assignment never overwrites one.
    file.strings[number] = std::move(text);
    return true;
}

bool LangParser::ParseDialog(LangFile& file)
{
    m_line.Skip();
    int number;
    LangDialog dialog;
    if (!ResourceNumber("dialog", m_dialogLines, number) || !m_line.Coord("x", kMinCoord, dialog.x)
        || !m_line.Coord("y", kMinCoord, dialog.y) || !m_line.Coord("width", 0, dialog.w)
        || !m_line.Coord("height", 0, dialog.h))
        return false;
    m_line.OptionalText(dialog.title);
    if (!m_line.End())
        return false;
    Block block { "dialog " + std::to_string(number), m_lexer.Line() };
    // The count is kept in 64 bits so that the products of widths and heights cannot overflow. For
    // example, an 80x25 dialog starts at 2000 cells, and a 10x1 button brings it to 2010.
    int64_t cells = int64_t { dialog.w } * dialog.h;
    while (NextInBlock(block)) {
        // The limit is checked before the next item is read, so a dialog holds at most kMaxItems
        // controls.
        if (dialog.items.size() == kMaxItems)
            return TooMany(block);
        if (!ParseDialogItem(dialog))
            return false;
        cells += int64_t { dialog.items.back().w } * dialog.items.back().h;
        if (cells > kMaxDialogCells)
            return m_line.Fail(block.name + " and its controls take more than "
                + std::to_string(kMaxDialogCells) + " cells");
    }
    if (!Ok())
        return false;
    file.dialogs[number] = std::move(dialog);
    return true;
}

bool LangParser::ParseDialogItem(LangDialog& dialog)
{
    LangDialogItem item;
    int64_t id;
    if (!ParseClass(item) || !m_line.Flags(item.flags) || !m_line.Coord("x", kMinCoord, item.x)
        || !m_line.Coord("y", kMinCoord, item.y) || !m_line.Coord("width", 0, item.w)
        || !m_line.Coord("height", 0, item.h)
        || !m_line.Number("the control id", 0, kMaxNumber, id))
        return false;
    // The id was checked to lie within 0..65535, so it fits.
    item.id = static_cast<uint32_t>(id);
    m_line.OptionalText(item.text);
    if (!m_line.End())
        return false;
    dialog.items.push_back(std::move(item));
    return true;
}

// A class is a name, or a standard class number that stands for its name.
bool LangParser::ParseClass(LangDialogItem& item)
{
    // A line starting with a number takes the class-number path, and an unknown number there
    // leaves className empty.
    if (!m_line.AtNumber())
        return m_line.Name("a control class", item.className);
    int64_t number;
    if (!m_line.Number("the class number", 0, kMaxNumber, number))
        return false;
    item.className = ClassNameOf(number);
    return true;
}

bool LangParser::ParseMenu(LangFile& file)
{
    m_line.Skip();
    int number;
    LangMenu menu;
    if (!ResourceNumber("menu", m_menuLines, number))
        return false;
    m_line.OptionalText(menu.title);
    if (!m_line.End())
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
        if (menu.items.size() == kMaxItems)
            return TooMany(block);
        if (!ParseMenuItem(menu, depth))
            return false;
    }
    return Ok();
}

bool LangParser::TooMany(const Block& block)
{
    return m_line.Fail(block.name + " has more than " + std::to_string(kMaxItems) + " items");
}

bool LangParser::ParseMenuItem(LangMenu& menu, int depth)
{
    LangMenuItem item;
    if (m_line.AtWord("separator")) {
        m_line.Skip();
        item.flags = kLangSeparatorFlag;
        // The separator is pushed before End() checks the rest of the line; if that check fails,
        // the failure still ends the whole parse.
        menu.items.push_back(std::move(item));
        return m_line.End();
    }
    bool submenu = m_line.AtWord("submenu");
    if (!submenu && !m_line.AtWord("item"))
        return Unknown("item, submenu, separator or end");
    m_line.Skip();
    int64_t value;
    // Flags are optional: they are read only when tokens remain after the text.
    if (!m_line.Number("the item's value", 0, kMaxValue, value)
        || !m_line.Text("the item's text", item.text)
        || (!m_line.AtEnd() && !m_line.Flags(item.flags)) || !m_line.End())
        return false;
    item.value = static_cast<uint32_t>(value);
    if (!submenu) {
        // Only "submenu" lines may carry the submenu flag; a line written as "item" with that flag
        // is rejected.
        if (item.flags & kLangSubmenuFlag)
            return m_line.Fail("flag 0x10 is for submenus only");
        menu.items.push_back(std::move(item));
        return true;
    }
    // Item lines of the top menu run at depth 0, so a submenu is refused once 16 are already open
    // around it.
    if (depth >= kMaxSubmenuDepth)
        return m_line.Fail("submenus are nested too deeply (at most "
            + std::to_string(kMaxSubmenuDepth) + " levels)");
    item.flags |= kLangSubmenuFlag;
    item.submenu = std::make_unique<LangMenu>();
    // The submenu's own "end" closes only this nested block, and a missing one is reported at this
    // line.
    Block block { "submenu " + std::to_string(value), m_lexer.Line() };
    if (!ParseMenuBody(*item.submenu, block, depth + 1))
        return false;
    menu.items.push_back(std::move(item));
    return true;
}

bool LangParser::ResourceNumber(const char* kind, std::map<int, int>& seen, int& number)
{
    std::string what = std::string(kind) + " number";
    int64_t value;
    // Resource numbers run from 1 to 65535, so 0 is rejected.
    if (!m_line.Number(what.c_str(), 1, kMaxNumber, value))
        return false;
    number = static_cast<int>(value);
    // emplace keeps the first line recorded for a number; a second definition fails and quotes
    // that first line.
    auto [first, added] = seen.emplace(number, m_lexer.Line());
    if (!added)
        return m_line.Fail(std::string(kind) + " " + std::to_string(number)
            + " is defined twice (first on line " + std::to_string(first->second) + ")");
    return true;
}

// The line's first token is not one of the `expected` keywords.
bool LangParser::Unknown(const char* expected)
{
    const LangToken& token = m_line.First();
    // A quoted text where a keyword belongs gets its own message, because quoting its value would
    // not read as a keyword.
    if (token.kind == LangToken::Kind::Text)
        return m_line.Fail(std::string("expected ") + expected + ", found a text in quotes");
    return m_line.Fail("unknown keyword '" + token.value + "' (expected " + expected + ")");
}

} // namespace

bool ParseLanguage(std::string_view text, LangFile& file, LangParseError& error)
{
    // error is written only when parsing fails.
    LangParser parser(text);
    if (parser.Parse(file))
        return true;
    error = parser.Error();
    return false;
}
