// Malformed language files: each is refused, at the right line, with a
// message that names the fault.
#include "res/LangParser.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// One refused file: the test parses text, expects failure, and checks that the reported line
// equals line and that message occurs somewhere in the error text. name becomes the gtest instance
// name, so each must be unique and made only of letters, digits and underscores.
struct BadFile {
    const char* name;
    // A std::string rather than a pointer, so a case built with the s suffix keeps a NUL byte
    // inside its text, as NulInText does.
    std::string text;
    // Counted from 1, as the parser reports it; for a block that is never closed it is the block's
    // opening line, not the end of the file.
    int line;
    // Matched with find, so "out of range" accepts whatever bounds the parser names after it.
    const char* message; // a part of the expected message
};

// A dialog or menu of `count` lines of `line`.
std::string Block(const std::string& header, const std::string& line, int count)
{
    std::string text = header + "\n";
    for (int i = 0; i < count; ++i)
        text += line + "\n";
    return text + "end\n";
}

std::string NestedSubmenus(int count)
{
    std::string text = "menu 1\n";
    for (int i = 0; i < count; ++i)
        text += "submenu " + std::to_string(i) + " \"s\"\n";
    // count + 1 ends, one per submenu and one for the menu itself, so the file is complete and
    // only its depth can make it fail.
    for (int i = 0; i <= count; ++i)
        text += "end\n";
    return text;
}

const BadFile kBadFiles[] = {
    // Keywords and blocks.
    { "UnknownKeyword", "strings\nend\n\nstrngs\nend\n", 4, "unknown keyword 'strngs'" },
    { "TextAsKeyword", "\"English\"\n", 1, "expected strings, dialog or menu, found a text" },
    { "EndWithoutBlock", "# nothing open\nend\n", 2, "'end' without a block to close" },
    { "EndWithExtra", "strings\nend now\n", 2, "unexpected 'now'" },
    { "StringsWithExtra", "strings 5\nend\n", 1, "unexpected '5'" },
    { "StringsWithoutEnd", "strings\n  1 \"a\"\n", 1, "the strings block has no 'end'" },
    { "DialogWithoutEnd", "# x\ndialog 5 0 0 10 5\n  Static 1 1 1 4 1 0\n", 2,
        "dialog 5 has no 'end'" },
    { "SubmenuWithoutEnd", "menu 1\n  submenu 2 \"a\"\n    item 3 \"b\"\nend\n", 1,
        "menu 1 has no 'end'" },
    { "BlockInsideBlock", "menu 1\n  item 1 \"a\"\ndialog 2 0 0 1 1\nend\n", 3,
        "'dialog' inside menu 1 (line 1): is its 'end' missing?" },
    { "StringsInsideSubmenu", "menu 1\n  submenu 7 \"a\"\nstrings\nend\nend\n", 3,
        "'strings' inside submenu 7 (line 2)" },
    // Numbers.
    { "DuplicateString", "strings\n  1 \"a\"\n  2 \"b\"\n  1 \"c\"\nend\n", 4,
        "string 1 is defined twice (first on line 2)" },
    { "DuplicateAcrossBlocks", "strings\n  5 \"a\"\nend\nstrings\n  5 \"b\"\nend\n", 5,
        "string 5 is defined twice (first on line 2)" },
    { "DuplicateDialog", "dialog 3 0 0 1 1\nend\ndialog 3 0 0 1 1\nend\n", 3,
        "dialog 3 is defined twice (first on line 1)" },
    { "DuplicateMenu", "menu 0x10\nend\nmenu 16\nend\n", 3, "menu 16 is defined twice" },
    { "StringZero", "strings\n  0 \"a\"\nend\n", 2,
        "string number 0 is out of range (1 to 65535)" },
    { "StringTooLarge", "strings\n  65536 \"a\"\nend\n", 2, "out of range" },
    { "NotANumber", "strings\n  x1 \"a\"\nend\n", 2, "expected string number, found 'x1'" },
    { "SignedHex", "strings\n  -0x1 \"a\"\nend\n", 2, "expected string number, found '-0x1'" },
    { "HugeNumber", "strings\n  99999999999999999999 \"a\"\nend\n", 2, "expected string number" },
    { "MissingNumber", "dialog\nend\n", 1, "missing dialog number" },
    { "DialogMissingHeight", "dialog 1 0 0 10\nend\n", 1, "missing height" },
    { "DialogNegativeWidth", "dialog 1 0 0 -5 3\nend\n", 1, "width -5 is out of range" },
    { "DialogXTooSmall", "dialog 1 -40000 0 5 3\nend\n", 1, "x -40000 is out of range" },
    // What no screen can hold.
    { "HugeDialog", "dialog 103 -1 -1 32000 32000\nend\n", 1,
        "width 32000 is out of range (0 to 1000)" },
    { "TallDialog", "dialog 103 -1 -1 60 1001\nend\n", 1, "height 1001 is out of range" },
    { "HugeControl", "dialog 1 0 0 9 9\n  Static 1 1 1 1 5000 0\nend\n", 2,
        "height 5000 is out of range" },
    { "FarControl", "dialog 1 0 0 9 9\n  Static 1 -2000 1 1 1 0\nend\n", 2,
        "x -2000 is out of range (-1000 to 1000)" },
    { "ControlsTakingScreensEach",
        "dialog 1 0 0 1000 1000\n  Static 1 0 0 1000 1000 0\n  Static 1 0 0 1000 1 0\nend\n", 3,
        "dialog 1 and its controls take more than 2000000 cells" },
    { "TooManyControls", Block("dialog 1 0 0 9 9", "  Static 1 1 1 1 1 0", 1001), 1002,
        "dialog 1 has more than 1000 items" },
    { "TooManyMenuItems", Block("menu 1", "  item 1 \"a\"", 1001), 1002,
        "menu 1 has more than 1000 items" },
    { "ItemIdTooLarge", "dialog 1 0 0 9 9\n  Edit 0x83 1 1 5 1 70000\nend\n", 2,
        "the control id 70000 is out of range" },
    { "ItemFlagsTooLarge", "dialog 1 0 0 9 9\n  Edit 0x100000000 1 1 5 1 7\nend\n", 2,
        "flags 0x100000000 is out of range" },
    { "ItemMissingId", "dialog 1 0 0 9 9\n  Edit 0x83 1 1 5 1 \"text\"\nend\n", 2,
        "expected the control id, found a text in quotes" },
    { "BadClassName", "dialog 1 0 0 9 9\n  Bu.tton 1 1 1 1 1 1\nend\n", 2,
        "expected a control class, found 'Bu.tton'" },
    { "ClassAsText", "dialog 1 0 0 9 9\n  \"Button\" 1 1 1 1 1 1\nend\n", 2,
        "expected a control class, found a text" },
    { "ClassNumberTooLarge", "dialog 1 0 0 9 9\n  65536 1 1 1 1 1 1\nend\n", 2,
        "the class number 65536 is out of range" },
    { "ItemExtraText", "dialog 1 0 0 9 9\n  Static 1 1 1 1 1 1 \"a\" \"b\"\nend\n", 2,
        "unexpected text in quotes at the end of the line" },
    // Texts.
    { "MissingText", "strings\n  1\nend\n", 2, "expected the string's text in quotes" },
    { "Unterminated", "strings\n  1 \"abc\n  2 \"d\"\nend\n", 2, "the text is not closed" },
    { "BackslashAtLineEnd", "strings\n  1 \"abc\\\nend\n", 2, "the text is not closed" },
    { "UnknownEscape", "strings\n  1 \"a\\qb\"\nend\n", 2, "unknown escape '\\q'" },
    { "EscapedNonAscii", "strings\n  1 \"a\\\xC3\xA9\"\nend\n", 2, "unknown escape '\\...'" },
    { "TabInText", "strings\n  1 \"a\tb\"\nend\n", 2, "control character 0x09 in a text" },
    { "NulInText", "strings\n  1 \"a\0b\"\nend\n"s, 2, "control character 0x00" },
    { "ControlOutsideText", "strings\x01\nend\n", 1, "control character 0x01 outside a text" },
    { "LoneCarriageReturn", "strings\n  1 \"a\"\r  2 \"b\"\nend\n", 2, "control character 0x0D" },
    { "InvalidUtf8", "strings\n  1 \"ok\"\n  2 \"\xC3\x28\"\nend\n", 3, "not valid UTF-8" },
    { "OverlongUtf8", "strings\n  2 \"\xC0\xAF\"\nend\n", 2, "not valid UTF-8" },
    { "Utf8Surrogate", "# \xED\xA0\x80\n", 1, "not valid UTF-8" },
    { "CrLfKeepsLineNumbers", "strings\r\n  1 \"a\"\r\n  1 \"b\"\r\nend\r\n", 3, "defined twice" },
    // Menus.
    { "MenuUnknownKeyword", "menu 1\n  itme 1 \"a\"\nend\n", 2,
        "unknown keyword 'itme' (expected item, submenu, separator or end)" },
    { "MenuItemWithoutText", "menu 1\n  item 1\nend\n", 2, "expected the item's text in quotes" },
    { "MenuItemWithoutValue", "menu 1\n  item \"a\"\nend\n", 2, "expected the item's value" },
    { "MenuValueTooLarge", "menu 1\n  item 4294967296 \"a\"\nend\n", 2, "out of range" },
    { "ItemClaimsSubmenu", "menu 1\n  item 1 \"a\" 0x4010\nend\n", 2,
        "flag 0x10 is for submenus only" },
    { "SeparatorWithValue", "menu 1\n  separator 5\nend\n", 2, "unexpected '5'" },
    { "TooDeep", NestedSubmenus(17), 18, "submenus are nested too deeply (at most 16 levels)" },
};

class BadLanguageFile : public testing::TestWithParam<BadFile> { };

TEST_P(BadLanguageFile, IsRefusedAtItsLine)
{
    const BadFile& bad = GetParam();
    LangFile file;
    LangParseError error;
    // ASSERT ends the case when the file is accepted, so line and message are read only after a
    // failed parse.
    ASSERT_FALSE(ParseLanguage(bad.text, file, error));
    // Streaming the message makes a wrong line show what the parser actually complained about.
    EXPECT_EQ(error.line, bad.line) << error.message;
    EXPECT_NE(error.message.find(bad.message), std::string::npos) << error.message;
}

// The lambda names each instance after its case, so a failure reads as TooDeep rather than as an
// index into the table.
INSTANTIATE_TEST_SUITE_P(Parser, BadLanguageFile, testing::ValuesIn(kBadFiles),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// The accepted side of TooDeep: sixteen nested levels parse, seventeen do not.
TEST(LangParser, AcceptsSixteenNestedSubmenus)
{
    LangFile file;
    LangParseError error;
    ASSERT_TRUE(ParseLanguage(NestedSubmenus(16), file, error)) << error.message;
    // at() throws when menu 1 is absent, which fails the test instead of reading a missing entry.
    const LangMenu* menu = &file.menus.at(1);
    // Each level must hold exactly its one submenu item; following that item's submenu descends
    // one level, so after sixteen steps menu is the innermost submenu.
    for (int depth = 0; depth < 16; ++depth) {
        ASSERT_EQ(menu->items.size(), 1u);
        menu = menu->items[0].submenu.get();
    }
    // The innermost submenu has no items, since NestedSubmenus writes only ends after it.
    EXPECT_TRUE(menu->items.empty());
}

// The largest dialog a file may ask for, with a control as large on it.
TEST(LangParser, AcceptsTheLargestDialogWithAControlAsLarge)
{
    // Both sizes sit at the edge: 1000 is the largest side, and 1000000 cells for the dialog plus
    // 1000000 for the control make exactly 2000000, which passes because only more than that is
    // refused.
    LangFile file;
    LangParseError error;
    ASSERT_TRUE(
        ParseLanguage("dialog 1 0 0 1000 1000\n  Static 1 0 0 1000 1000 0\nend\n", file, error))
        << error.message;
    EXPECT_EQ(file.dialogs.at(1).items.size(), 1u);
}

TEST(LangParser, AcceptsEmptyAndCommentOnlyFiles)
{
    // An empty file, blank lines, comments with leading spaces and a lone UTF-8 byte order mark
    // must all parse and define no strings.
    for (const char* text : { "", "\n\n", "# only a comment\n   # another\n", "\xEF\xBB\xBF" }) {
        LangFile file;
        LangParseError error;
        EXPECT_TRUE(ParseLanguage(text, file, error)) << error.message;
        EXPECT_TRUE(file.strings.empty());
    }
}

// Mixes what the parser must skip or keep: a byte order mark, CRLF and LF endings, tabs between
// fields, comments after a keyword and after a text, a hexadecimal number, an empty text and a
// last line with no line break.
TEST(LangParser, ReadsTextsWithEscapesCommentsAndLineEndings)
{
    const char* text = "\xEF\xBB\xBF# header\r\n"
                       "strings # strings follow\r\n"
                       "\t1\t\"a\\tb\\nc\\\"d\\\\e ~f #g\"   # comment after\r\n"
                       "  0x10 \"caf\xC3\xA9 \xE6\x96\x87\"\n"
                       "  3 \"\"\n"
                       "end";
    LangFile file;
    LangParseError error;
    ASSERT_TRUE(ParseLanguage(text, file, error)) << error.line << ": " << error.message;
    EXPECT_EQ(file.strings.at(1), "a\tb\nc\"d\\e ~f #g");
    // The string written as 0x10 is stored under 16, and its UTF-8 bytes pass through unchanged.
    EXPECT_EQ(file.strings.at(16), "caf\xC3\xA9 \xE6\x96\x87");
    // "" yields a defined but empty string, not a missing one.
    EXPECT_EQ(file.strings.at(3), "");
}

} // namespace
