// VtermGuard: a small scanner in front of libvterm.
#include <utility>

#include "platform/UserScreen.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCancel = '\x18';
constexpr char kSubstitute = '\x1a';
constexpr char kBell = '\x07';
// The marks begin with these bytes: E3 80 AA-AF and E3 82 99-9A.
constexpr char kMarkLead = '\xe3';

// The final byte of a repeat, and one that libvterm does nothing for.
constexpr char kRepeat = 'b';
constexpr char kNothing = 'z';

// A byte as the scanner passes it on (-1 means left out).
int Byte(char c) { return static_cast<unsigned char>(c); }

bool IsIntermediate(char c) { return c >= ' ' && c <= '/'; }
bool IsSeparator(char c) { return c == ';' || c == ':'; }
// Controls run inside a sequence without ending it.
bool IsControl(char c) { return (c >= '\0' && c < ' ') || c == '\x7f'; }

bool WideMarkAt(std::string_view text, size_t i)
{
    if (i + 2 >= text.size() || text[i] != kMarkLead)
        return false;
    auto last = static_cast<unsigned char>(text[i + 2]);
    return (text[i + 1] == '\x80' && last >= 0xAA && last <= 0xAF)
        || (text[i + 1] == '\x82' && (last == 0x99 || last == 0x9A));
}

// The bytes at the end that may be the start of a mark.
size_t MarkStartAtEnd(std::string_view text)
{
    size_t size = text.size();
    if (size >= 1 && text[size - 1] == kMarkLead)
        return 1;
    bool second = size >= 2 && (text[size - 1] == '\x80' || text[size - 1] == '\x82');
    return second && text[size - 2] == kMarkLead ? 2 : 0;
}

} // namespace

std::string_view VtermGuard::Filter(std::string_view bytes, std::string& out)
{
    std::string input = std::exchange(m_pending, {});
    input += bytes;
    size_t end = input.size() - MarkStartAtEnd(input);
    m_pending = input.substr(end);
    out.clear();
    for (size_t i = 0; i < end; ++i) {
        if (WideMarkAt(input, i)) {
            i += 2;
            m_afterAscii = false;
        } else if (int c = Pass(input[i]); c >= 0) {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int VtermGuard::Pass(char c)
{
    if (c == kEscape) {
        m_repeatSafe = m_state == State::Text && m_afterAscii;
        m_state = State::Escape;
        m_escapeIntermediate = false;
        m_afterAscii = false;
        return Byte(c);
    }
    if (c == kCancel || c == kSubstitute || (m_state == State::String && c == kBell))
        m_state = State::Text;
    if (m_state != State::Text && IsControl(c))
        return Byte(c);
    switch (m_state) {
    case State::Text:
        m_afterAscii = c >= ' ' && c < '\x7f';
        return Byte(c);
    case State::Escape:
        PassInEscape(c);
        return Byte(c);
    case State::String:
        return Byte(c);
    default:
        return PassInSequence(c);
    }
}

// A byte after ESC, read as libvterm reads it: an intermediate, or a final
// byte that may start a control sequence or a string. It ignores any other
// byte and goes on waiting.
void VtermGuard::PassInEscape(char c)
{
    if (IsIntermediate(c)) {
        m_escapeIntermediate = true;
        return;
    }
    if (static_cast<unsigned char>(c) >= 0x80)
        return;
    bool introducer = !m_escapeIntermediate && c >= '@' && c <= '_';
    m_separators = 0;
    m_arguments = false;
    if (introducer && c == '[')
        m_state = State::Parameters;
    else if (introducer && (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'))
        m_state = State::String;
    else
        m_state = State::Text;
}

// A byte of a control sequence after "ESC [": leader bytes first, then
// numbers and separators, intermediates, the final byte. Any other byte
// ends the sequence too.
int VtermGuard::PassInSequence(char c)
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
