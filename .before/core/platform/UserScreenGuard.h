// The user screen's guard: what comes between a child program's output and
// libvterm.
#pragma once

#include <string>
#include <string_view>

// Keeps out of libvterm what it mishandles: a control sequence with more
// parameters than it stores overruns its argument array; a repeat (REP,
// CSI n b) after a character of no width loops for ever; a run of the
// combining marks that it also counts as wide (U+302A-U+302F, U+3099,
// U+309A) makes a character wider than the row it is written to. The extra
// parameters and those marks are left out, and a repeat is kept only right
// after a printable ASCII character (as curses sends it), else made a
// sequence that does nothing.
class UserScreenGuard {
public:
    // The most separators (";" or ":") a sequence keeps.
    static constexpr int kMaxSeparators = 15;

    // `bytes` with those left out, in `out`; bytes that are no UTF-8 become
    // U+FFFD. A character cut off at the end waits for the next call, and
    // a sequence may be split anywhere.
    std::string_view Filter(std::string_view bytes, std::string& out);

private:
    enum class State { Text, Escape, String, Parameters, Intermediates, Dropping };

    // The byte to pass on for `c`, or -1 to leave it out.
    int Pass(char c);
    size_t PassCharacter(std::string_view text, std::string& out);
    void PassInEscape(char c);
    int PassInSequence(char c);

    State m_state = State::Text;
    int m_separators = 0;
    bool m_arguments = false; // past the leader bytes
    bool m_afterAscii = false; // the last byte was a printable ASCII character
    bool m_repeatSafe = false; // so it was before the sequence now read
    std::string m_pending;
};
