// Key names to the bytes a terminal sends for them.
//
// A key is named as in the tests: "F5", "Ctrl+Left", "Alt+x", "Shift+Tab",
// "RCtrl+PgDn", "Ctrl" (the modifier key alone), "é", "KP_Add" (the gray
// keys of the keypad: KP_Add, KP_Subtract, KP_Multiply, KP_Divide). Two
// encodings exist:
// xterm's (CSI/SS3 with a modifier parameter, Ctrl+letter as a control byte,
// Alt as an ESC prefix) and the kitty keyboard protocol's (CSI-u and CSI-~
// events with event types), chosen by the flags the program has pushed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace e2e {

// Modifier bits as the kitty protocol numbers them; xterm uses the same.
enum Modifier : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

// The kitty protocol's progressive enhancement flags.
enum KittyFlag : unsigned {
    kDisambiguate = 1,
    kReportEvents = 2,
    kReportAlternates = 4,
    kReportAllKeys = 8,
    kReportText = 16,
};

enum class KeyId {
    Char,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Insert,
    Delete,
    Enter,
    Tab,
    Backspace,
    Esc,
    KpAdd,
    KpSubtract,
    KpMultiply,
    KpDivide,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
};

// One key and the modifiers held with it. For KeyId::Char, `ch` is the
// character the key types without Shift ('a', '1', ';', 'é').
struct TermKey {
    KeyId id = KeyId::Char;
    char32_t ch = 0;
    unsigned mods = 0;
    bool rightCtrl = false; // the Ctrl held is the right one (kitty tells sides)
    bool rightAlt = false;

    bool IsModifierKey() const { return id >= KeyId::LeftShift; }
};

enum class KeyAction { Press = 1, Repeat = 2, Release = 3 };

// Whether the program switched the cursor keys to application mode (DECCKM).
enum class CursorKeys { Normal, Application };
// Whether the program switched the keypad to application mode (DECKPAM).
enum class Keypad { Numeric, Application };

// Parses a key name; nullopt when it names no key. Letters after Ctrl or
// Alt name the key in either case ("Ctrl+C" is Ctrl+c); a bare upper-case
// letter or shifted symbol means Shift with its key ("A", "!", "Alt+?").
std::optional<TermKey> ParseKey(std::string_view name);

// The key that types `ch` on a US keyboard (Shift for capitals and symbols).
TermKey KeyForChar(char32_t ch);

// What xterm sends for a press of `key`.
std::string XtermBytes(const TermKey& key, CursorKeys cursorKeys, Keypad keypad = Keypad::Numeric);

// What a kitty terminal with `flags` sends for one event of `key`; empty when
// it sends nothing (releases without kReportEvents, bare modifiers without
// kReportAllKeys). With no flags it is xterm's encoding.
std::string KittyBytes(const TermKey& key, KeyAction action, unsigned flags, CursorKeys cursorKeys,
    Keypad keypad = Keypad::Numeric);

// A whole press as a kitty terminal sends it: each modifier key going down,
// the key going down and up, the modifiers going up again.
std::string KittyStroke(
    const TermKey& key, unsigned flags, CursorKeys cursorKeys, Keypad keypad = Keypad::Numeric);

} // namespace e2e
