// CsiLimiter: a small scanner of control sequences in front of libvterm.
#include "platform/UserScreen.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCancel = '\x18';
constexpr char kSubstitute = '\x1a';

bool IsParameter(char c) { return c >= '0' && c <= '?'; }
// Controls run inside a sequence without ending it.
bool IsControl(char c) { return (c >= '\0' && c < ' ') || c == '\x7f'; }
bool IsSeparator(char c) { return c == ';' || c == ':'; }

} // namespace

std::string_view CsiLimiter::Filter(std::string_view bytes, std::string& out)
{
    size_t kept = 0;
    while (kept < bytes.size() && Keep(bytes[kept]))
        ++kept;
    // The common case: nothing to leave out, no copy.
    if (kept == bytes.size())
        return bytes;
    out.assign(bytes.substr(0, kept));
    for (char c : bytes.substr(kept + 1)) {
        if (Keep(c))
            out += c;
    }
    return out;
}

// Moves the scanner over `c`; false when `c` is left out.
bool CsiLimiter::Keep(char c)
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
