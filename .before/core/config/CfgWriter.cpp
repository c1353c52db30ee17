/*
 * Turns a CfgDocument into file text: a first line with the format's magic and version, a fixed
 * comment header, then each section as a bracketed name followed by one "name = type:value" line
 * per entry. Write makes one string and a writer bound to it by reference, so Section, Value,
 * Name, Quoted and Hex all append to that same string in document order. Names go bare unless
 * NeedsQuotes sees a risk, while strings are always quoted. Inside quotes, each printable UTF-8
 * character is copied whole and every other byte becomes an escape.
 */
#include "config/CfgWriter.h"

#include "config/CfgFormat.h"

#include <utf8proc.h>

namespace {

constexpr const char* kHexDigits = "0123456789abcdef";

constexpr std::string_view kHeader
    = "# Vantor settings: [Section] lines, then name = dw:32-bit, qw:64-bit, sz:\"text\"\n"
      "# or bin:hex. Edit it while no Vantor runs; comments are not kept when Vantor saves.\n";

// The length of the printable UTF-8 character at the start of `text`, or 0
// when its first byte must be escaped (a control, an invalid sequence, or a
// character that would hide or reorder text in an editor).
size_t PrintableLength(std::string_view text)
{
    // Callers pass only non-empty text. ASCII is decided by range alone: 0x20 to 0x7E is
    // printable, so tab, newline and DEL give 0.
    auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
        return first >= 0x20 && first < 0x7F ? 1 : 0;
    utf8proc_int32_t codepoint = 0;
    // utf8proc_iterate decodes one code point and returns its byte length, or a negative value for
    // an invalid or truncated sequence; for example "\xC3\xA9" gives 2 and U+00E9.
    auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
        static_cast<utf8proc_ssize_t>(text.size()), &codepoint);
    if (length <= 0)
        return 0;
    // Controls, format characters (such as bidirectional overrides), surrogates, private use,
    // unassigned code points and line or paragraph separators are escaped; every other category
    // keeps its bytes.
    switch (utf8proc_category(codepoint)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return 0;
    default: return static_cast<size_t>(length);
    }
}

bool AllPrintable(std::string_view text)
{
    while (!text.empty()) {
        size_t length = PrintableLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

// A name is written bare when reading it back cannot mistake it for
// something else: no quote, escape, "=" or bracket, no blank at either end,
// and no comment mark in front.
bool NeedsQuotes(std::string_view name)
{
    // An empty name is quoted so that it reads back as "" rather than as nothing; "a=b" or "#x"
    // would also be quoted.
    return name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '#'
        || name.front() == ';' || name.find_first_of("\"\\=[]") != std::string_view::npos
        || !AllPrintable(name);
}

void AppendEscape(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    default:
        out += "\\x";
        // Two lowercase hex digits, so byte 0x1B becomes "\x1b".
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

} // namespace

std::string CfgWriter::Write(const CfgDocument& document)
{
    std::string out;
    out.append(CfgFormat::kMagic).append(" ").append(std::to_string(CfgFormat::kVersion));
    out.append("\n").append(kHeader);
    CfgWriter writer(out);
    for (const CfgSectionData& section : document.Sections())
        writer.Section(section);
    return out;
}

void CfgWriter::Section(const CfgSectionData& section)
{
    // A blank line goes before each section heading.
    m_out += "\n[";
    Name(section.Name());
    m_out += "]\n";
    for (const auto& entry : section.Entries())
        Value(entry);
}

void CfgWriter::Value(const CfgSectionData::Entry& entry)
{
    Name(entry.name);
    m_out += " = ";
    const CfgValue& value = entry.value;
    switch (value.type) {
    case CfgType::Dw:
    case CfgType::Qw:
        // Dw and Qw share the number field and differ only in prefix; to_string keeps the sign, so
        // -5 is written as "dw:-5".
        m_out.append(value.type == CfgType::Dw ? CfgFormat::kDw : CfgFormat::kQw).append(":");
        m_out += std::to_string(value.number);
        break;
    case CfgType::Sz:
        m_out.append(CfgFormat::kSz).append(":");
        Quoted(value.bytes);
        break;
    case CfgType::Bytes:
        m_out.append(CfgFormat::kBytes).append(":");
        Hex(value.bytes);
        break;
    }
    m_out += '\n';
}

void CfgWriter::Name(std::string_view name)
{
    if (NeedsQuotes(name))
        Quoted(name);
    else
        m_out += name;
}

void CfgWriter::Quoted(std::string_view text)
{
    m_out += '"';
    while (!text.empty()) {
        // Quote and backslash are printable ASCII but would end or break the string on reading, so
        // they are forced to escape.
        size_t length = text[0] == '"' || text[0] == '\\' ? 0 : PrintableLength(text);
        if (length == 0) {
            AppendEscape(m_out, static_cast<unsigned char>(text[0]));
            // An escape always takes one byte, so an invalid sequence is escaped byte by byte: a
            // lone 0xC3 becomes "\xc3".
            length = 1;
        } else {
            m_out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    m_out += '"';
}

void CfgWriter::Hex(std::string_view data)
{
    // No separators: bytes 00 and FF give "00ff", and an empty value leaves nothing after the
    // colon.
    for (char c : data) {
        auto byte = static_cast<unsigned char>(c);
        m_out += kHexDigits[byte >> 4];
        m_out += kHexDigits[byte & 0x0F];
    }
}
