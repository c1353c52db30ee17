// What the terminal on standard output understands.
//
// Read once from terminfo; where terminfo says nothing, the xterm sequences
// are used, which every terminal emulator we target accepts.
#pragma once

#include <string>

// Terminals whose key sequences disagree with xterm's.
enum class TermFamily {
    Xterm, // xterm and its descendants, tmux, screen
    Rxvt, // rxvt and urxvt
    Linux, // the Linux virtual console
};

struct TerminalCaps {
    TermFamily family = TermFamily::Xterm;
    std::string altScreenOn = "\x1b[?1049h";
    std::string altScreenOff = "\x1b[?1049l";
    std::string keypadOn = "\x1b[?1h\x1b=";
    std::string keypadOff = "\x1b[?1l\x1b>";
    std::string cursorUnderline = "\x1b[3 q";
    std::string cursorBlock = "\x1b[1 q";
    // Back to the shape the user configured.
    std::string cursorDefault = "\x1b[0 q";
    // Clearing paints the current background colour.
    bool backgroundErase = true;
    // OSC 2 window titles and the title stack.
    bool titles = true;
    // OSC 52 clipboard.
    bool clipboard = true;
    // The kitty keyboard query, device attributes and modifyOtherKeys.
    bool keyboardModes = true;
    // Synchronized output (mode 2026); others ignore it.
    bool synchronizedOutput = true;

    // The capabilities of terminal type `term` (the value of TERM; null or
    // unknown gives the xterm set).
    static TerminalCaps ForTerm(const char* term);
};
