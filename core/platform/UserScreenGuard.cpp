// VtermGuard: a small scanner in front of libvterm.
#include <utility>

#include "platform/UserScreen.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCancel = '\x18';
constexpr char kSubstitute = '\x1a';
// The marks begin with these bytes: E3 80 AA-AF and E3 82 99-9A.
constexpr char kMarkLead = '\xe3';

bool IsParameter(char c) { return c >= '0' && c <= '?'; }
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
        if (WideMarkAt(input, i))
            i += 2;
        else if (Keep(input[i]))
            out += input[i];
    }
    return out;
}

// Moves the scanner of control sequences over `c`; false when `c` is left
// out.
bool VtermGuard::Keep(char c)
{
    bool inSequence = m_state == State::Parameters || m_state == State::Dropping;
    if (c == kEscape) {
        m_state = State::Escape;
        return true;
    }
    if (c == kCancel || c == kSubstitute || (inSequence && !IsParameter(c) && !IsControl(c))) {
        m_state = State::Text;
        return true;
    }
    if (IsControl(c))
        return true;
    switch (m_state) {
    case State::Text:
        return true;
    case State::Escape:
        m_state = c == '[' ? State::Parameters : State::Text;
        m_separators = 0;
        return true;
    case State::Parameters:
        if (IsSeparator(c) && ++m_separators > kMaxSeparators) {
            m_state = State::Dropping;
            return false;
        }
        return true;
    case State::Dropping:
        return false;
    }
    return true;
}
