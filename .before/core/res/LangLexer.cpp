/*
 * Splits language-file text into lines of Word and Text tokens, one non-empty line per call of
 * NextLine. NextLine cuts off a line, drops a trailing CR, checks that the whole line is UTF-8 and
 * hands it to Tokenize. Tokenize reads words itself and passes quoted texts to ReadText, which
 * passes escapes to ReadEscape. Every failure goes through Fail, which stores a message. Once a
 * message is stored, NextLine returns false at once, and Line() still names the line that failed.
 */
#include "res/LangLexer.h"

#include <cstdio>
#include <utf8proc.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsControl(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A word ends at a blank, a control byte, a '#' or a quote, so `item 7"x"` gives the words item
// and 7 and then the text x. Bytes from 0x80 up count as word bytes, so UTF-8 words stay whole.
bool IsWordChar(char c) { return !IsBlank(c) && !IsControl(c) && c != '#' && c != '"'; }

// utf8proc_iterate returns a negative error for a byte sequence that is not valid UTF-8, so the
// line fails at its first bad character.
bool IsValidUtf8(std::string_view text)
{
    auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t codepoint;
        utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &codepoint);
        if (used <= 0)
            return false;
        bytes += used;
        left -= used;
    }
    return true;
}

std::string ControlMessage(char c, const char* where)
{
    char message[80];
    std::snprintf(message, sizeof message, "control character 0x%02X %s",
        static_cast<unsigned char>(c), where);
    return message;
}

} // namespace

LangLexer::LangLexer(std::string_view text)
    : m_rest(text)
{
    if (m_rest.starts_with(kByteOrderMark))
        m_rest.remove_prefix(kByteOrderMark.size());
}

// Blank and comment-only lines are skipped here but still counted in m_line, so an error names the
// physical line it was found on.
bool LangLexer::NextLine(std::vector<LangToken>& tokens)
{
    tokens.clear();
    if (Failed())
        return false;
    while (!m_rest.empty()) {
        size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        // Without a newline the rest of the text is the last line; consuming all of it ends the
        // loop on the next pass.
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        ++m_line;
        // Files saved on other systems end their lines with CR LF.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // This is checked before tokenizing, so every word and text copied out is valid UTF-8;
        // escapes add only ASCII.
        if (!IsValidUtf8(line))
            return Fail("the line is not valid UTF-8");
        if (!Tokenize(line, tokens))
            return false;
        if (!tokens.empty())
            return true;
    }
    return false;
}

bool LangLexer::Tokenize(std::string_view line, std::vector<LangToken>& tokens)
{
    size_t pos = 0;
    while (pos < line.size()) {
        char c = line[pos];
        // A '#' outside a text ends the line; inside a text, ReadText consumes it before this
        // check is reached.
        if (c == '#')
            return true;
        if (IsBlank(c)) {
            ++pos;
        } else if (IsControl(c)) {
            return Fail(ControlMessage(c, "outside a text"));
        } else if (c == '"') {
            // The token is added before its text is read, so on failure `tokens` holds a partial
            // line.
            LangToken& token = tokens.emplace_back(LangToken { LangToken::Kind::Text, {} });
            if (!ReadText(line, ++pos, token.value))
                return false;
        } else {
            size_t end = pos;
            while (end < line.size() && IsWordChar(line[end]))
                ++end;
            tokens.push_back({ LangToken::Kind::Word, std::string(line.substr(pos, end - pos)) });
            pos = end;
        }
    }
    return true;
}

// Reads a text whose opening quote is just before `pos` and leaves `pos`
// after its closing quote.
bool LangLexer::ReadText(std::string_view line, size_t& pos, std::string& text)
{
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (IsControl(c))
            return Fail(ControlMessage(c, "in a text (write \\t or \\n)"));
        if (c != '\\') {
            text += c;
        } else if (pos == line.size()) {
            break;
        } else if (!ReadEscape(line[pos++], text)) {
            return false;
        }
    }
    return Fail("the text is not closed with '\"'");
}

bool LangLexer::ReadEscape(char code, std::string& text)
{
    switch (code) {
    case 't': text += '\t'; return true;
    case 'n': text += '\n'; return true;
    case '"': text += '"'; return true;
    case '\\': text += '\\'; return true;
    default: break;
    }
    // Only a printable ASCII byte is shown, so the message stays printable UTF-8.
    bool printable = code > ' ' && code < 0x7F;
    std::string shown = printable ? std::string(1, code) : "...";
    return Fail("unknown escape '\\" + shown + "' (use \\t, \\n, \\\" or \\\\)");
}

// Returns false so each caller can fail in one statement; the stored message is what Failed()
// tests.
bool LangLexer::Fail(std::string message)
{
    m_error = std::move(message);
    return false;
}
