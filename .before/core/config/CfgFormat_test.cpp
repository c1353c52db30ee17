// The file format: every value survives a save and a read, the text stays
// readable, hand edits are understood, and damage is found line by line.
#include "config/CfgParser.h"
#include "config/CfgTestSupport.h"
#include "config/CfgWriter.h"

#include <climits>
#include <utf8proc.h>

namespace {

// One value together with the section and the name it is stored under, both as plain strings.
struct Stored {
    std::string section;
    std::string name;
    CfgValue value;
};

// AllBytesFrom(1) gives the 255 bytes 1..255, and AllBytesFrom(0) gives all 256. Text values start
// at 1 because Store passes them through c_str, which would end them at a NUL.
std::string AllBytesFrom(int first)
{
    std::string bytes;
    for (int byte = first; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

// Values chosen to break the format: type limits, text holding every byte, line ends and quotes,
// invalid UTF-8, invisible marks, and names built from the format's own '=', '#', ';', '[' and
// quote characters. An empty name, an unnamed section and Cyrillic text are included too. Names in
// "Main" must stay distinct under case folding, because the parser refuses a second value of the
// same name.
std::vector<Stored> Awkward()
{
    using namespace std::string_literals;
    // The "s" suffix keeps the NUL bytes of "\0\0\x01\0"s. As a plain char pointer the value would
    // end at the first NUL and be empty.
    return {
        { "Main", "Min", CfgValue::Dw(INT32_MIN) },
        { "Main", "Max", CfgValue::Dw(INT32_MAX) },
        { "Main", "Minus one", CfgValue::Dw(-1) },
        { "Main", "QMin", CfgValue::Qw(INT64_MIN) },
        { "Main", "QMax", CfgValue::Qw(INT64_MAX) },
        { "Main", "Every byte", CfgValue::Sz(AllBytesFrom(1)) },
        { "Main", "Empty", CfgValue::Sz("") },
        { "Main", "Lines", CfgValue::Sz("one\ntwo\r\nthree\ttab \"quoted\" back\\slash") },
        { "Main", "Not UTF-8", CfgValue::Sz("\xC3\x28 \xED\xA0\x80 \xF8\x88\x80\x80\x80") },
        { "Main", "Hidden marks", CfgValue::Sz("a\u202Eb\u2028c\u200Bd\u0085e") },
        { "Main", "Spaces", CfgValue::Sz("  both ends  ") },
        { "Main", "Binary", CfgValue::Bytes("\0\0\x01\0"s) },
        { "Main", "Every octet", CfgValue::Bytes(AllBytesFrom(0)) },
        { "Main", "No bytes", CfgValue::Bytes("") },
        { "Main", "a=b", CfgValue::Dw(1) },
        { "Main", " leading", CfgValue::Dw(2) },
        { "Main", "trailing ", CfgValue::Dw(3) },
        { "Main", "#hash", CfgValue::Dw(4) },
        { "Main", ";semicolon", CfgValue::Dw(5) },
        { "Main", "[bracket]", CfgValue::Dw(6) },
        { "Main", "\"quote\\", CfgValue::Dw(7) },
        { "Main", "tab\tand\nline", CfgValue::Dw(8) },
        { "Main", "", CfgValue::Sz("empty name") },
        { "Main", "ключ", CfgValue::Sz("значение") },
        { "My [odd] = scheme", "HMask0", CfgValue::Sz("*.txt") },
        { "", "In a nameless section", CfgValue::Dw(9) },
        { "Русский", "FileName0", CfgValue::Sz("/home/u/файл") },
    };
}

// Calls the setter matching the value's type. Dw narrows the 64-bit number back to int32_t, which
// is exact for these values. Sz passes a C string, so any NUL would cut the text.
void Store(CfgHandle section, const Stored& item)
{
    const char* name = item.name.c_str();
    const CfgValue& value = item.value;
    switch (value.type) {
    case CfgType::Dw: CfgSetDw(section, name, static_cast<int32_t>(value.number)); break;
    case CfgType::Qw: CfgSetQw(section, name, value.number); break;
    case CfgType::Sz: CfgSetSz(section, name, value.bytes.c_str()); break;
    case CfgType::Bytes:
        CfgSetBytes(section, name, value.bytes.data(), static_cast<uint32_t>(value.bytes.size()));
        break;
    }
}

// Reads the value back with the query of its type.
std::optional<CfgValue> Query(CfgHandle section, const Stored& item)
{
    const char* name = item.name.c_str();
    int32_t dw = 0;
    int64_t qw = 0;
    // 1024 bytes hold the longest value, "Every octet" at 256 bytes, and the 255-byte text plus
    // its terminator.
    std::string buffer(1024, '\0');
    auto size = static_cast<uint32_t>(buffer.size());
    switch (item.value.type) {
    case CfgType::Dw:
        return CfgQueryDw(section, name, &dw) == 0 ? std::optional(CfgValue::Dw(dw)) : std::nullopt;
    case CfgType::Qw:
        return CfgQueryQw(section, name, &qw) == 0 ? std::optional(CfgValue::Qw(qw)) : std::nullopt;
    case CfgType::Sz:
        if (CfgQuerySz(section, name, buffer.data(), size) != 0)
            return std::nullopt;
        // c_str stops at the terminator the query wrote, so the text comes back at its own length.
        return CfgValue::Sz(buffer.c_str());
    case CfgType::Bytes:
        // The call with no buffer is used for the length, and a negative result counts as absent.
        // The second call fills the buffer, and substr trims the zero-filled rest.
        int length = CfgQueryBytes(section, name, nullptr, 0);
        if (length < 0 || CfgQueryBytes(section, name, buffer.data(), size) != 0)
            return std::nullopt;
        return CfgValue::Bytes(buffer.substr(0, static_cast<size_t>(length)));
    }
    return std::nullopt;
}

// True when the text is UTF-8 with no control or invisible character but
// the line end, so any editor shows all of it.
bool PlainText(const std::string& text)
{
    // utf8proc_iterate returns a negative length for invalid UTF-8. The rejected categories are
    // controls, format characters such as U+202E and U+200B, and line and paragraph separators.
    // Tab and '\r' are controls too, so written text must escape them and end its lines with '\n'
    // alone.
    auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t codepoint = 0;
        auto length = utf8proc_iterate(
            bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &codepoint);
        if (length <= 0)
            return false;
        auto category = utf8proc_category(codepoint);
        bool invisible = category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_CF
            || category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP;
        if (invisible && codepoint != '\n')
            return false;
        at += static_cast<size_t>(length);
    }
    return true;
}

// Stores every value through the API, reloads the file with the fixture's Reload, and reads each
// one back with the query of its type. The trace names the item that fails, and the empty notices
// show the reload found nothing to complain about.
TEST_F(CfgTest, EveryValueSurvivesASaveAndAReload)
{
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    for (const Stored& item : Awkward()) {
        CfgHandle section = CfgOpen(item.section.c_str());
        Store(section, item);
        CfgClose(section);
    }
    Reload();
    for (const Stored& item : Awkward()) {
        SCOPED_TRACE("[" + item.section + "] " + item.name);
        CfgHandle section = CfgOpen(item.section.c_str());
        EXPECT_EQ(Query(section, item), item.value);
        CfgClose(section);
    }
    EXPECT_TRUE(TakeNotices().empty());
}

// Skips the API and builds the document directly. Writing the parsed document must give the
// identical text, the same fixed point the fuzzer checks on arbitrary input.
TEST_F(CfgTest, SavedTextIsPlainAndReadsBackToItself)
{
    CfgDocument document;
    for (const Stored& item : Awkward())
        document.AddSection(item.section).Set(item.name, item.value);
    std::string text = CfgWriter::Write(document);
    EXPECT_TRUE(PlainText(text)) << text;

    CfgParser::Result parsed = CfgParser::Parse(text);
    EXPECT_EQ(parsed.problems, 0u) << parsed.firstLine << ": " << parsed.firstProblem;
    EXPECT_EQ(CfgWriter::Write(parsed.document), text);
}

// Covers CRLF ends, leading blank lines, both comment marks, extra blanks around the version, '='
// and the brackets, upper-case type words, a \x5d escape giving ']' in a quoted section name, and
// a quoted name holding " = ". "[main]" reopens "[Main]", so two sections remain and "Later" lands
// in Main.
TEST(CfgParserTest, HandEditedTextIsUnderstood)
{
    std::string text = "\r\n# a comment\r\n  VantorConfig   1\r\n"
                       "; another comment\n"
                       "[ Main ]\n"
                       "\tShow Clock=DW:-12   \n"
                       "Position =qw: 99\n"
                       "Palette = BIN:0aFF\n"
                       "[\"Quoted \\x5d\"]\n"
                       "\"key = x\" = sz:\"tab\\there\"\n"
                       "[main]\n"
                       "Later = sz:\"\"\n";
    CfgParser::Result parsed = CfgParser::Parse(text);
    ASSERT_EQ(parsed.problems, 0u) << parsed.firstLine << ": " << parsed.firstProblem;
    const CfgDocument& document = parsed.document;
    EXPECT_EQ(document.Sections().size(), 2u);
    EXPECT_EQ(*document.Find("main", "show clock"), CfgValue::Dw(-12));
    EXPECT_EQ(*document.Find("Main", "Position"), CfgValue::Qw(99));
    EXPECT_EQ(*document.Find("Main", "Palette"), CfgValue::Bytes("\x0a\xff"));
    EXPECT_EQ(*document.Find("Main", "Later"), CfgValue::Sz(""));
    EXPECT_EQ(*document.Find("Quoted ]", "key = x"), CfgValue::Sz("tab\there"));
}

TEST(CfgParserTest, EmptyOrCommentOnlyTextHoldsNothing)
{
    // "VantorConfig 1" has no final newline and is still taken as the format line.
    for (const char* text : { "", "\n\n", "# only a comment\n", "VantorConfig 1" }) {
        CfgParser::Result parsed = CfgParser::Parse(text);
        EXPECT_EQ(parsed.problems, 0u) << text;
        EXPECT_TRUE(parsed.document.Empty()) << text;
    }
}

TEST(CfgParserTest, DamagedLinesAreFoundAndTheRestIsKept)
{
    using namespace std::string_view_literals;
    struct Case {
        std::string_view badLine;
        size_t problems; // a bad section line also orphans the value after it
    };
    // Cases include 2147483648 and -2147483649, one past each int32_t limit, and
    // 9223372036854775808, one past INT64_MAX. "raw nul" uses an sv literal so the NUL stays
    // inside the line.
    const Case cases[] = {
        { "b = float:1.5", 1 },
        { "b = dw", 1 },
        { "b dw:1", 1 },
        { "= dw:1", 1 },
        { "b = dw:2147483648", 1 },
        { "b = dw:-2147483649", 1 },
        { "b = qw:9223372036854775808", 1 },
        { "b = dw:12abc", 1 },
        { "b = dw:", 1 },
        { "b = dw:1 2", 1 },
        { "b = sz:abc", 1 },
        { "b = sz:\"no end", 1 },
        { "b = sz:\"bad \\q escape\"", 1 },
        { "b = sz:\"nul \\x00\"", 1 },
        { "b = sz:\"short \\x4\"", 1 },
        { "b = sz:\"ends in \\", 1 },
        { "b = sz:\"raw nul\0\""sv, 1 },
        { "b = bin:abc", 1 },
        { "b = bin:zz", 1 },
        { "GOOD = dw:2", 1 },
        { "[Main", 2 },
        { "[]", 2 },
        { "[Main] extra", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badLine);
        std::string text = "VantorConfig 1\n[Main]\ngood = dw:1\n";
        text.append(c.badLine).append("\nafter = dw:3\n");
        CfgParser::Result parsed = CfgParser::Parse(text);
        EXPECT_EQ(parsed.problems, c.problems);
        EXPECT_EQ(parsed.firstLine, 4u);
        EXPECT_FALSE(parsed.firstProblem.empty());
        EXPECT_NE(parsed.document.Find("Main", "good"), nullptr);
        EXPECT_EQ(parsed.document.Find("Main", "b"), nullptr);
        // "after" survives exactly when the bad line is the only problem.
        EXPECT_EQ(parsed.document.Find("Main", "after") != nullptr, c.problems == 1);
    }
}

TEST(CfgParserTest, VersionLineIsChecked)
{
    struct Case {
        const char* text;
        size_t valuesKept;
    };
    const Case cases[] = {
        { "[Main]\na = dw:1\n", 1 }, // hand-written without it: read on
        { "VantorConfig 2\n[Main]\na = dw:1\n", 0 }, // a newer format may mean other things
        { "VantorConfig one\n[Main]\na = dw:1\n", 0 },
        { "VantorConfig 1 beta\n[Main]\na = dw:1\n", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CfgParser::Result parsed = CfgParser::Parse(c.text);
        EXPECT_EQ(parsed.firstLine, 1u);
        EXPECT_EQ(parsed.document.ValueCount(), c.valuesKept);
    }
}

TEST(CfgParserTest, ValuesOutsideASectionAreDamage)
{
    CfgParser::Result parsed = CfgParser::Parse("VantorConfig 1\na = dw:1\n[Main]\nb = dw:2\n");
    EXPECT_EQ(parsed.problems, 1u);
    EXPECT_EQ(parsed.firstLine, 2u);
    EXPECT_EQ(parsed.document.ValueCount(), 1u);
}

} // namespace
