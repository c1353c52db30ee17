// UserScreenGuard: a small scanner in front of libvterm.
#include "platform/UserScreenGuard.h"

#include "platform/Text.h"

#include <utility>

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCancel = '\x18';
constexpr char kSubstitute = '\x1a';
constexpr char kBell = '\x07';
constexpr std::string_view kReplacement = "\xef\xbf\xbd";

// The final byte of a repeat, and one that libvterm does nothing for.
constexpr char kRepeat = 'b';
constexpr char kNothing = 'z';

// A byte as the scanner passes it on (-1 means left out).
int Byte(char c) { return static_cast<unsigned char>(c); }

bool IsIntermediate(char c) { return c >= ' ' && c <= '/'; }
bool IsSeparator(char c) { return c == ';' || c == ':'; }
// Controls run inside a sequence without ending it.
bool IsControl(char c) { return (c >= '\0' && c < ' ') || c == '\x7f'; }

// The combining marks that libvterm also counts as wide.
bool IsWideMark(char32_t ch)
{
    return (ch >= 0x302A && ch <= 0x302F) || ch == 0x3099 || ch == 0x309A;
}

// True when `text` is the start of a character whose other bytes have not
// come yet.
bool Incomplete(std::string_view text)
{
    auto lead = static_cast<unsigned char>(text[0]);
    size_t size = (lead & 0xE0) == 0xC0 ? 2
        : (lead & 0xF0) == 0xE0         ? 3
        : (lead & 0xF8) == 0xF0         ? 4
                                        : 1;
    if (text.size() >= size)
        return false;
    for (char c : text.substr(1)) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

} // namespace

// Text is passed on as whole characters, so that libvterm, whose decoder
// lets other bytes through, sees only valid UTF-8; the bytes of control
// sequences go one by one, as libvterm reads them.
std::string_view UserScreenGuard::Filter(std::string_view bytes, std::string& out)
{
    std::string input = std::exchange(m_pending, {});
    input += bytes;
    std::string_view rest = input;
    out.clear();
    while (!rest.empty()) {
        if (m_state != State::Text || static_cast<unsigned char>(rest[0]) < 0x80) {
            if (int c = Pass(rest[0]); c >= 0)
                out += static_cast<char>(c);
            rest.remove_prefix(1);
        } else if (Incomplete(rest)) {
            m_pending = rest;
            break;
        } else {
            rest.remove_prefix(PassCharacter(rest, out));
        }
    }
    return out;
}

// Passes on the character at the start of `text` (a byte that starts none
// becomes U+FFFD); returns its byte count.
size_t UserScreenGuard::PassCharacter(std::string_view text, std::string& out)
{
    Text::Char ch = Text::Decode(text);
    m_afterAscii = false;
    if (!ch.valid)
        out += kReplacement;
    else if (!IsWideMark(ch.ch))
        out += text.substr(0, ch.size);
    return ch.size;
}

int UserScreenGuard::Pass(char c)
{
    if (c == kEscape) {
        m_repeatSafe = m_state == State::Text && m_afterAscii;
        m_state = State::Escape;
        m_afterAscii = false;
        return Byte(c);
    }
    if (c == kCancel || c == kSubstitute || (m_state == State::String && c == kBell))
        m_state = State::Text;
    if (m_state != State::Text && IsControl(c))
        return Byte(c);
    switch (m_state) {
    case State::Text: m_afterAscii = c >= ' ' && c < '\x7f'; return Byte(c);
    case State::Escape: PassInEscape(c); return Byte(c);
    case State::String: return Byte(c);
    default: return PassInSequence(c);
    }
}

// A byte after ESC, read as libvterm reads it: intermediates, then a final
// byte, which may start a control sequence or a string (only OSC and DCS
// are strings to it, with or without intermediates before). It ignores
// any other byte and goes on waiting.
void UserScreenGuard::PassInEscape(char c)
{
    if (IsIntermediate(c) || static_cast<unsigned char>(c) >= 0x80)
        return;
    m_separators = 0;
    m_arguments = false;
    if (c == '[')
        m_state = State::Parameters;
    else if (c == ']' || c == 'P')
        m_state = State::String;
    else
        m_state = State::Text;
}

// A byte of a control sequence after "ESC [": leader bytes first, then
// numbers and separators, intermediates, the final byte. Any other byte
// ends the sequence too.
int UserScreenGuard::PassInSequence(char c)
{
    if (m_state != State::Intermediates) {
        if (!m_arguments && c >= '<' && c <= '?')
            return Byte(c);
        m_arguments = true;
        if ((c >= '0' && c <= '9') || IsSeparator(c)) {
            if (IsSeparator(c) && ++m_separators > kMaxSeparators)
                m_state = State::Dropping;
            return m_state == State::Dropping ? -1 : Byte(c);
        }
    }
    if (IsIntermediate(c)) {
        m_state = State::Intermediates;
        return Byte(c);
    }
    m_state = State::Text;
    return Byte(c == kRepeat && !m_repeatSafe ? kNothing : c);
}
