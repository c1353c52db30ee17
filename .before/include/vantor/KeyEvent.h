// The key event that the console delivers and every window receives.
//
// `value` keeps four bytes: byte 0 holds the key-down bit, the lock bits and
// the left/right Alt and Ctrl bits, byte 1 the Shift bit, byte 2 the key code
// and byte 3 the typed character when it is below 0x80 (0xFF for any other
// typed character, 0 when the key typed nothing). `ch` carries the typed
// character itself as a Unicode scalar.
//
// A modifier whose side the terminal does not tell sets the left bit. The
// lock bits are set only where the terminal reports them.
#pragma once

#include <cstdint>

struct KeyEvent {
    uint32_t value = 0;
    char32_t ch = 0;

    uint8_t State() const { return value & 0xFF; }
    uint8_t Code() const { return (value >> 16) & 0xFF; }
    uint8_t CharByte() const { return (value >> 24) & 0xFF; }
    uint32_t Mods() const { return value & kModMask; }
    bool IsDown() const { return value & kDown; }
    bool IsTyped() const { return CharByte() >= 32; }

    // Value bits.
    static constexpr uint32_t kDown = 0x01;
    static constexpr uint32_t kCapsLock = 0x02;
    static constexpr uint32_t kNumLock = 0x04;
    static constexpr uint32_t kScrollLock = 0x08;
    static constexpr uint32_t kLeftAlt = 0x10;
    static constexpr uint32_t kRightAlt = 0x20;
    static constexpr uint32_t kLeftCtrl = 0x40;
    static constexpr uint32_t kRightCtrl = 0x80;
    static constexpr uint32_t kShift = 0x100;
    // Set on every character that arrived inside a bracketed paste. Pasted
    // control characters (CR, LF, TAB...) come as typed characters with key
    // code 0xFF, so that a paste never acts as Enter or Tab; the receiver
    // decides what they mean (a one-line field blanks them, the editor
    // breaks the line).
    static constexpr uint32_t kPasted = 0x200;
    static constexpr uint32_t kAlt = kLeftAlt | kRightAlt;
    static constexpr uint32_t kCtrl = kLeftCtrl | kRightCtrl;
    static constexpr uint32_t kModMask = 0x1F0;
};
static_assert(sizeof(KeyEvent) == 8);

// Key codes (byte 2 of the value).
namespace Key {
inline constexpr uint8_t Backspace = 0x08;
inline constexpr uint8_t Tab = 0x09;
inline constexpr uint8_t Enter = 0x0D;
inline constexpr uint8_t Esc = 0x1B;
inline constexpr uint8_t Space = 0x20;
inline constexpr uint8_t Apostrophe = 0x27;
inline constexpr uint8_t Comma = 0x2C;
inline constexpr uint8_t Minus = 0x2D;
inline constexpr uint8_t Period = 0x2E;
inline constexpr uint8_t Slash = 0x2F;
inline constexpr uint8_t Digit0 = 0x30; // 0x30–0x39
inline constexpr uint8_t Semicolon = 0x3A;
inline constexpr uint8_t Equals = 0x3D;
inline constexpr uint8_t LeftBracket = 0x5B;
inline constexpr uint8_t Backslash = 0x5C;
inline constexpr uint8_t RightBracket = 0x5D;
inline constexpr uint8_t LetterA = 0x61; // 0x61–0x7A
inline constexpr uint8_t Grave = 0x7E;
inline constexpr uint8_t Shift = 0x81;
inline constexpr uint8_t Ctrl = 0x82;
inline constexpr uint8_t RightCtrl = 0x83;
inline constexpr uint8_t Alt = 0x84;
inline constexpr uint8_t RightAlt = 0x85;
inline constexpr uint8_t PgUp = 0x86;
inline constexpr uint8_t PgDn = 0x87;
inline constexpr uint8_t Home = 0x88;
inline constexpr uint8_t End = 0x89;
inline constexpr uint8_t Insert = 0x8A;
inline constexpr uint8_t Delete = 0x8B;
inline constexpr uint8_t Left = 0x8C;
inline constexpr uint8_t Up = 0x8D;
inline constexpr uint8_t Down = 0x8E;
inline constexpr uint8_t Right = 0x8F;
inline constexpr uint8_t Pad0 = 0x90; // 0x90–0x99
inline constexpr uint8_t PadMultiply = 0x9A;
inline constexpr uint8_t PadPlus = 0x9B;
inline constexpr uint8_t PadMinus = 0x9C;
inline constexpr uint8_t PadDivide = 0x9E;
inline constexpr uint8_t F1 = 0xA0; // F1–F12: 0xA0–0xAB
inline constexpr uint8_t Other = 0xFF;
} // namespace Key
