// The terminal modes a program switches by escape sequences, read from its
// output stream: what libvterm does not tell us but key encoding depends on.
//
// Tracks application cursor keys (DECCKM), the application keypad (DECKPAM
// "ESC =", DECKPNM "ESC >"), bracketed paste, which screen is
// active, and, when kitty emulation is on, the kitty keyboard protocol's
// flag stacks (one per screen, as kitty keeps them): "CSI > flags u" pushes,
// "CSI < n u" pops, "CSI = flags ; mode u" changes the top, and "CSI ? u" is
// answered with "CSI ? flags u". Sequences may be split across Feed calls.
#pragma once

#include "KeyEncoder.h"

#include <string>
#include <vector>

namespace e2e {

class TermModes {
public:
    enum class Kitty { Off, Emulated };

    explicit TermModes(Kitty kitty)
        : m_kitty(kitty)
    { }

    // Takes one output byte; returns the reply the terminal owes for the
    // sequence it completes, usually empty.
    std::string Feed(char byte);

    CursorKeys CursorKeyMode() const
    {
        return m_appCursor ? CursorKeys::Application : CursorKeys::Normal;
    }
    Keypad KeypadMode() const { return m_appKeypad ? Keypad::Application : Keypad::Numeric; }
    bool BracketedPaste() const { return m_paste; }
    unsigned KittyFlags() const;

private:
    enum class State { Ground, Escape, Csi, String, StringEscape };

    std::string Dispatch(char final);
    void SetPrivateModes(bool on);
    std::string KittySequence();
    std::vector<unsigned>& Stack() { return m_altScreen ? m_altStack : m_mainStack; }
    void Reset();

    Kitty m_kitty;
    State m_state = State::Ground;
    std::string m_params;
    bool m_intermediate = false;
    bool m_appCursor = false;
    bool m_appKeypad = false;
    bool m_paste = false;
    bool m_altScreen = false;
    std::vector<unsigned> m_mainStack;
    std::vector<unsigned> m_altStack;
};

} // namespace e2e
