// The key decoder: turns the bytes a terminal sends into key events.
//
// Pure: no I/O and no clock. The owner feeds the bytes with the time they
// arrived and lets time pass with Tick. A sequence cut short waits for its
// rest until WaitMs runs out; then a lone ESC becomes Esc and anything else
// still incomplete is dropped whole. An unknown sequence is dropped whole
// too: its bytes never come out as typed text.
//
// It reads the sequences of xterm and its descendants (with modifiers and
// modifyOtherKeys), rxvt, the Linux console, tmux and screen, the kitty
// keyboard protocol, bracketed paste, Alt as an ESC prefix, and the replies
// to the kitty and device-attribute queries (consumed, never delivered).
//
// Backspace comes as DEL (0x7F) from nearly every terminal, and then a BS
// (0x08) is Ctrl+H; only where the terminal's erase character is BS does
// BS stand for Backspace.
#pragma once

#include "platform/TerminalCaps.h"
#include "vantor/KeyEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class KeyDecoder {
public:
    // How long a lone ESC waits for the rest of a sequence before it is Esc.
    static constexpr int kEscTimeoutMs = 40;
    // A paste whose end marker does not come within this pause is over, so
    // that a lost marker cannot turn every later key into pasted text.
    static constexpr int kPasteIdleMs = 2000;
    // Longer control sequences are dropped (with the rest up to their end).
    static constexpr size_t kMaxSequence = 128;

    explicit KeyDecoder(TermFamily family = TermFamily::Xterm, unsigned char eraseByte = 0x7F)
        : m_family(family)
        , m_eraseByte(eraseByte)
    { }

    // Decodes `bytes` that arrived at `nowMs` (any clock in milliseconds).
    void Feed(std::string_view bytes, uint64_t nowMs);
    // Resolves what waited for more bytes when its time is up at `nowMs`.
    // Call it before feeding newly read bytes.
    void Tick(uint64_t nowMs);
    // Milliseconds from `nowMs` until Tick has something to resolve; -1
    // when nothing waits.
    int WaitMs(uint64_t nowMs) const;
    // Takes the oldest decoded event; false when there is none.
    bool Next(KeyEvent* event);
    bool HasEvents() const { return !m_events.empty(); }
    bool InPaste() const { return m_inPaste; }

    // Whether the replies to the kitty keyboard query and to the primary
    // device-attributes query came.
    bool KittyReplied() const { return m_kittyReplied; }
    bool DeviceAttributesReplied() const { return m_attributesReplied; }
    void ClearReplies();

private:
    // Parameters of a control sequence: fields split by ';', sub-fields
    // by ':'; -1 stands for an empty or missing value.
    struct Params {
        static constexpr int kFields = 4;
        static constexpr int kSubs = 16;
        int fields = 0;
        int subs[kFields] = {};
        int value[kFields][kSubs] = {};
        int Get(int field, int sub = 0, int fallback = -1) const;
    };

    // What scanning a CSI or SS3 sequence found.
    struct Scan {
        enum Kind { Incomplete, Complete, Malformed, Overlong, Bare } kind;
        size_t length; // bytes the sequence takes (or that are dropped)
    };

    void Decode(bool timedOut);
    size_t DecodeKey(std::string_view s, bool timedOut);
    size_t DecodeEscape(std::string_view s, bool timedOut);
    size_t DecodeAltEscape(std::string_view s, bool timedOut);
    size_t DecodeAltText(std::string_view s, bool timedOut);
    size_t DecodeText(std::string_view s, bool timedOut);
    size_t DecodeSequence(std::string_view s, bool timedOut, uint32_t prefix);
    size_t DecodePaste(std::string_view s, bool timedOut);
    size_t Discard(std::string_view s);
    static Scan ScanSequence(std::string_view s, bool timedOut);
    uint64_t Deadline() const;
    bool Waiting() const;

    // KeyDecoderCsi.cpp: translating complete sequences.
    void Translate(std::string_view sequence, uint32_t prefix);
    void OnCsi(const Params& p, char final, uint32_t prefix);
    void OnSs3(const Params& p, char final, uint32_t prefix);
    void OnTilde(const Params& p, uint32_t prefix);
    void OnRxvtTilde(int number, char final, uint32_t prefix);
    uint8_t TildeKey(int number, uint32_t* bits) const;
    void OnKitty(const Params& p, uint32_t prefix);
    void OnKittyModifier(int key, int modifiers, int eventType);
    void OnCodepoint(int key, int shifted, int base, uint32_t bits, const Params* text);
    void OnFunction(uint8_t code, int modifiers, int eventType, uint32_t bits);
    void OnKeypad(char final, uint32_t bits);
    uint32_t ModifierBits(int field) const;
    uint32_t SideBits(unsigned left, unsigned right, uint32_t leftBit, uint32_t rightBit) const;
    void ForgetReleasedSides(int field);
    static bool ParseParams(std::string_view body, Params* params);

    // The key that types `ch` on a US keyboard, and whether Shift is part
    // of it; code 0xFF for characters that keyboard has no key for.
    struct LayoutKey {
        uint8_t code;
        bool shift;
    };
    static LayoutKey KeyOfChar(char32_t ch);
    // The character a console gives for Ctrl with the key `code`, 0 if none.
    static char32_t ControlChar(uint8_t code);
    // `ch` typed with Shift on a US keyboard (upper case for letters).
    static char32_t ShiftedChar(char32_t ch);

    // Emitting events.
    void PushByte(unsigned char byte, uint32_t bits);
    void PushTyped(char32_t ch, uint32_t bits);
    void PushPasted(char32_t ch);
    void Push(uint8_t code, char32_t ch, uint32_t bits, bool down = true);

    TermFamily m_family;
    unsigned char m_eraseByte;
    std::string m_buffer;
    std::deque<KeyEvent> m_events;
    uint64_t m_lastInput = 0;
    bool m_inPaste = false;
    bool m_discarding = false;
    bool m_kittyReplied = false;
    bool m_attributesReplied = false;
    unsigned m_held = 0; // modifier keys held, as the kitty protocol told
};
