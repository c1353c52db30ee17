#include "platform/KeyDecoder.h"

#include <utf8proc.h>

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The US keyboard's punctuation keys: the character without Shift, with
// Shift, and the key code.
struct Punctuation {
    char plain;
    char shifted;
    uint8_t code;
};
// clang-format off
constexpr Punctuation kPunctuation[] = {
    {'`', '~', Key::Grave},         {'1', '!', '1'},
    {'2', '@', '2'},                {'3', '#', '3'},
    {'4', '$', '4'},                {'5', '%', '5'},
    {'6', '^', '6'},                {'7', '&', '7'},
    {'8', '*', '8'},                {'9', '(', '9'},
    {'0', ')', '0'},                {'-', '_', Key::Minus},
    {'=', '+', Key::Equals},        {'[', '{', Key::LeftBracket},
    {']', '}', Key::RightBracket},  {'\\', '|', Key::Backslash},
    {';', ':', Key::Semicolon},     {'\'', '"', Key::Apostrophe},
    {',', '<', Key::Comma},         {'.', '>', Key::Period},
    {'/', '?', Key::Slash},
};
// clang-format on

enum class Utf8 { Ok, Incomplete, Invalid };

// Decodes the UTF-8 character at the start of `s` (not empty).
Utf8 DecodeUtf8(std::string_view s, char32_t* ch, size_t* length)
{
    unsigned char lead = s[0];
    size_t n = lead < 0x80 ? 1
        : lead < 0xC2      ? 0
        : lead < 0xE0      ? 2
        : lead < 0xF0      ? 3
        : lead < 0xF5      ? 4
                           : 0;
    if (n == 0)
        return Utf8::Invalid;
    char32_t value = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if (i >= s.size())
            return Utf8::Incomplete;
        unsigned char next = s[i];
        if ((next & 0xC0) != 0x80)
            return Utf8::Invalid;
        value = value << 6 | (next & 0x3F);
    }
    bool overlong = (n == 3 && value < 0x800) || (n == 4 && value < 0x10000);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return Utf8::Invalid;
    *ch = value;
    *length = n;
    return Utf8::Ok;
}

bool IsUpperCase(char32_t ch)
{
    auto c = static_cast<utf8proc_int32_t>(ch);
    return utf8proc_tolower(c) != c;
}

} // namespace

KeyDecoder::LayoutKey KeyDecoder::KeyOfChar(char32_t ch)
{
    if (ch >= 'a' && ch <= 'z')
        return { static_cast<uint8_t>(ch), false };
    if (ch >= 'A' && ch <= 'Z')
        return { static_cast<uint8_t>(ch - 'A' + 'a'), true };
    if (ch == ' ')
        return { Key::Space, false };
    for (const Punctuation& key : kPunctuation) {
        if (ch == static_cast<char32_t>(key.plain))
            return { key.code, false };
        if (ch == static_cast<char32_t>(key.shifted))
            return { key.code, true };
    }
    return { Key::Other, ch >= 0x80 && IsUpperCase(ch) };
}

char32_t KeyDecoder::ControlChar(uint8_t code)
{
    if (code >= Key::LetterA && code <= Key::LetterA + 25)
        return code - Key::LetterA + 1;
    switch (code) {
    case Key::LeftBracket: return 0x1B;
    case Key::Backslash: return 0x1C;
    case Key::RightBracket: return 0x1D;
    case '6': return 0x1E;
    case Key::Minus: return 0x1F;
    case Key::Enter: return 0x0A;
    case Key::Backspace: return 0x7F;
    case Key::Tab: return 0x09;
    case Key::Esc: return 0x1B;
    default: return 0;
    }
}

char32_t KeyDecoder::ShiftedChar(char32_t ch)
{
    for (const Punctuation& key : kPunctuation) {
        if (ch == static_cast<char32_t>(key.plain))
            return key.shifted;
    }
    return utf8proc_toupper(static_cast<utf8proc_int32_t>(ch));
}

void KeyDecoder::Feed(std::string_view bytes, uint64_t nowMs)
{
    m_lastInput = nowMs;
    m_buffer.append(bytes);
    Decode(false);
}

void KeyDecoder::Tick(uint64_t nowMs)
{
    if (Waiting() && nowMs >= Deadline())
        Decode(true);
}

int KeyDecoder::WaitMs(uint64_t nowMs) const
{
    if (!Waiting())
        return -1;
    uint64_t deadline = Deadline();
    return nowMs >= deadline ? 0 : static_cast<int>(deadline - nowMs);
}

bool KeyDecoder::Next(KeyEvent* event)
{
    if (m_events.empty())
        return false;
    *event = m_events.front();
    m_events.pop_front();
    return true;
}

void KeyDecoder::ClearReplies()
{
    m_kittyReplied = false;
    m_attributesReplied = false;
}

bool KeyDecoder::Waiting() const { return !m_buffer.empty() || m_inPaste || m_discarding; }

uint64_t KeyDecoder::Deadline() const
{
    return m_lastInput + (m_inPaste ? kPasteIdleMs : kEscTimeoutMs);
}

// Decodes the buffer as far as it goes. `timedOut`: no more bytes will come
// for what is pending in the current mode, so nothing may wait any longer.
void KeyDecoder::Decode(bool timedOut)
{
    size_t pos = 0;
    while (pos < m_buffer.size()) {
        bool pasting = m_inPaste;
        bool discarding = m_discarding;
        std::string_view rest(m_buffer.data() + pos, m_buffer.size() - pos);
        size_t used = pasting ? DecodePaste(rest, timedOut)
            : discarding      ? Discard(rest)
                              : DecodeKey(rest, timedOut);
        pos += used;
        bool modeChanged = pasting != m_inPaste || discarding != m_discarding;
        // Bytes after a paste marker get their own time to complete.
        if (pasting != m_inPaste)
            timedOut = false;
        if (used == 0 && !modeChanged)
            break;
    }
    m_buffer.erase(0, pos);
    if (timedOut) {
        // A paste without its end marker, or an over-long sequence without
        // its end, is over.
        m_buffer.clear();
        m_inPaste = false;
        m_discarding = false;
    }
}

// Decodes the key at the start of `s`; returns the bytes it took, 0 when it
// needs more.
size_t KeyDecoder::DecodeKey(std::string_view s, bool timedOut)
{
    auto byte = static_cast<unsigned char>(s[0]);
    if (byte == kEsc)
        return DecodeEscape(s, timedOut);
    if (byte >= 0x80)
        return DecodeText(s, timedOut);
    PushByte(byte, 0);
    return 1;
}

size_t KeyDecoder::DecodeEscape(std::string_view s, bool timedOut)
{
    if (s.size() == 1) {
        if (!timedOut)
            return 0;
        PushByte(kEsc, 0);
        return 1;
    }
    auto next = static_cast<unsigned char>(s[1]);
    if (next == '[' || next == 'O')
        return DecodeSequence(s, timedOut, 0);
    if (next == kEsc)
        return DecodeAltEscape(s, timedOut);
    if (next >= 0x80)
        return DecodeAltText(s, timedOut);
    PushByte(next, KeyEvent::kLeftAlt);
    return 2;
}

// ESC ESC: Alt with a key sequence (rxvt's Alt+arrows), else Esc and the
// second ESC starts over.
size_t KeyDecoder::DecodeAltEscape(std::string_view s, bool timedOut)
{
    if (s.size() == 2 && !timedOut)
        return 0;
    if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
        Scan scan = ScanSequence(s.substr(1), timedOut);
        if (scan.kind == Scan::Incomplete)
            return 0;
        if (scan.kind != Scan::Bare)
            return 1 + DecodeSequence(s.substr(1), timedOut, KeyEvent::kLeftAlt);
    }
    PushByte(kEsc, 0);
    return 1;
}

// ESC and a non-ASCII character: Alt with that character.
size_t KeyDecoder::DecodeAltText(std::string_view s, bool timedOut)
{
    char32_t ch = 0;
    size_t length = 0;
    Utf8 result = DecodeUtf8(s.substr(1), &ch, &length);
    if (result == Utf8::Incomplete && !timedOut)
        return 0;
    if (result != Utf8::Ok) {
        PushByte(kEsc, 0);
        return 1;
    }
    PushTyped(ch, KeyEvent::kLeftAlt);
    return 1 + length;
}

// A UTF-8 character; invalid bytes are dropped one by one.
size_t KeyDecoder::DecodeText(std::string_view s, bool timedOut)
{
    char32_t ch = 0;
    size_t length = 0;
    switch (DecodeUtf8(s, &ch, &length)) {
    case Utf8::Ok: PushTyped(ch, 0); return length;
    case Utf8::Incomplete: return timedOut ? 1 : 0;
    case Utf8::Invalid: return 1;
    }
    return 1;
}

// A CSI or SS3 sequence at the start of `s`, with `prefix` (Alt from an
// ESC before it).
size_t KeyDecoder::DecodeSequence(std::string_view s, bool timedOut, uint32_t prefix)
{
    Scan scan = ScanSequence(s, timedOut);
    switch (scan.kind) {
    case Scan::Incomplete: return 0;
    case Scan::Bare:
        // ESC [ or ESC O alone after the timeout: Alt with that key.
        PushByte(static_cast<unsigned char>(s[1]), KeyEvent::kLeftAlt);
        break;
    case Scan::Complete: Translate(s.substr(0, scan.length), prefix); break;
    case Scan::Overlong: m_discarding = true; break;
    case Scan::Malformed: break;
    }
    return scan.length;
}

// Finds the end of the CSI or SS3 sequence at the start of `s` (which
// begins with ESC [ or ESC O).
KeyDecoder::Scan KeyDecoder::ScanSequence(std::string_view s, bool timedOut)
{
    if (s.size() == 2)
        return { timedOut ? Scan::Bare : Scan::Incomplete, 2 };
    bool csi = s[1] == '[';
    // The Linux console's F1-F5: ESC [ [ A..E.
    if (csi && s[2] == '[') {
        if (s.size() == 3)
            return { timedOut ? Scan::Malformed : Scan::Incomplete, 3 };
        return static_cast<unsigned char>(s[3]) == kEsc ? Scan { Scan::Malformed, 3 }
                                                        : Scan { Scan::Complete, 4 };
    }
    // An X10 mouse report carries three raw bytes after ESC [ M.
    if (csi && s[2] == 'M') {
        if (s.size() < 6)
            return { timedOut ? Scan::Malformed : Scan::Incomplete, s.size() };
        return { Scan::Malformed, 6 };
    }
    bool marked = csi && std::string_view("<=>?").find(s[2]) != std::string_view::npos;
    for (size_t i = 2; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == kEsc)
            return { Scan::Malformed, i };
        if (c < 0x20 || c > 0x7E)
            return { Scan::Malformed, i + 1 };
        // rxvt ends Shift-modified keys with '$', which is otherwise an
        // intermediate byte.
        if (c >= 0x40 || (c == '$' && csi && !marked))
            return { Scan::Complete, i + 1 };
        if (i + 1 >= kMaxSequence)
            return { Scan::Overlong, i + 1 };
    }
    return { timedOut ? Scan::Malformed : Scan::Incomplete, s.size() };
}

// Drops the rest of an over-long sequence up to its final byte.
size_t KeyDecoder::Discard(std::string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == kEsc) {
            m_discarding = false;
            return i;
        }
        if (c < 0x20 || c >= 0x40) {
            m_discarding = false;
            return i + 1;
        }
    }
    return s.size();
}

size_t KeyDecoder::DecodePaste(std::string_view s, bool timedOut)
{
    if (s.starts_with(kPasteEnd)) {
        m_inPaste = false;
        return kPasteEnd.size();
    }
    // A partial end marker waits for the rest; when the paste is given up
    // it is dropped.
    if (kPasteEnd.starts_with(s))
        return timedOut ? s.size() : 0;
    char32_t ch = 0;
    size_t length = 0;
    switch (DecodeUtf8(s, &ch, &length)) {
    case Utf8::Ok: PushPasted(ch); return length;
    case Utf8::Incomplete: return timedOut ? 1 : 0;
    case Utf8::Invalid: return 1;
    }
    return 1;
}

// A key that is a single byte below 0x80, with the modifier bits `bits`.
void KeyDecoder::PushByte(unsigned char byte, uint32_t bits)
{
    constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;
    switch (byte) {
    case 0x00: return Push(Key::Space, 0, bits | kCtrl);
    case 0x08:
        if (m_eraseByte != 0x08)
            return Push(Key::LetterA + 7, byte, bits | kCtrl);
        return Push(Key::Backspace, 0x08, bits);
    case 0x7F: return Push(Key::Backspace, 0x08, bits);
    case 0x09: return Push(Key::Tab, 0x09, bits);
    case 0x0D: return Push(Key::Enter, 0x0D, bits);
    case 0x1B: return Push(Key::Esc, 0x1B, bits);
    case 0x1C: return Push(Key::Backslash, byte, bits | kCtrl);
    case 0x1D: return Push(Key::RightBracket, byte, bits | kCtrl);
    case 0x1E: return Push('6', byte, bits | kCtrl);
    case 0x1F: return Push(Key::Minus, byte, bits | kCtrl);
    default: break;
    }
    if (byte < 0x20)
        return Push(Key::LetterA + byte - 1, byte, bits | kCtrl);
    PushTyped(byte, bits);
}

void KeyDecoder::PushTyped(char32_t ch, uint32_t bits)
{
    // C1 control characters are no keys.
    if (ch >= 0x80 && ch < 0xA0)
        return;
    LayoutKey key = KeyOfChar(ch);
    Push(key.code, ch, bits | (key.shift ? KeyEvent::kShift : 0));
}

void KeyDecoder::PushPasted(char32_t ch)
{
    if (ch == 0)
        return;
    bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
    LayoutKey key = control ? LayoutKey { Key::Other, false } : KeyOfChar(ch);
    Push(key.code, ch, KeyEvent::kPasted | (key.shift ? KeyEvent::kShift : 0));
}

void KeyDecoder::Push(uint8_t code, char32_t ch, uint32_t bits, bool down)
{
    bool pastedControl = (bits & KeyEvent::kPasted) && (ch < 0x20 || ch == 0x7F);
    uint32_t charByte = ch >= 0x80 || pastedControl ? 0xFF : ch;
    KeyEvent event;
    event.value = bits | (down ? KeyEvent::kDown : 0) | uint32_t(code) << 16 | charByte << 24;
    event.ch = ch;
    m_events.push_back(event);
}
