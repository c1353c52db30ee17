// A small escape-sequence scanner over the program's output.
#include "TermModes.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace e2e {
namespace {

// Caps the parameter text kept per CSI sequence; further parameter bytes are dropped, so an
// overlong sequence cannot grow m_params without bound.
constexpr size_t kMaxParams = 64;
// kitty limits each stack; pushing onto a full one drops the oldest entry.
constexpr size_t kMaxStack = 16;
// Masks a kitty flag value to its low five bits: a push of 255 is stored as 31.
constexpr unsigned kAllFlags = 31;

// The numbers of "1;1049" or ">5", the leading marker left out.
std::vector<unsigned> Numbers(const std::string& params)
{
    std::vector<unsigned> numbers;
    // Characters above ';' ('<', '=', '>', '?') are taken as a marker and skipped, so "?1;1049"
    // gives {1, 1049} and a bare ">" gives no numbers at all.
    bool marked = !params.empty() && (params[0] < '0' || params[0] > ';');
    std::stringstream in(params.substr(marked ? 1 : 0));
    std::string item;
    while (std::getline(in, item, ';'))
        numbers.push_back(static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10)));
    return numbers;
}

unsigned NumberOr(const std::vector<unsigned>& numbers, size_t index, unsigned fallback)
{
    // A zero is treated like an absent number, so "CSI < 0 u" pops one entry, as "CSI < u" does.
    return index < numbers.size() && numbers[index] != 0 ? numbers[index] : fallback;
}

} // namespace

std::string TermModes::Feed(char byte)
{
    switch (m_state) {
    case State::Ground:
        // Plain text is not tracked; only an ESC leaves Ground.
        if (byte == '\x1b')
            m_state = State::Escape;
        return "";
    case State::Escape:
        // Any byte not matched below ends the escape, back in Ground.
        m_state = State::Ground;
        if (byte == '[') {
            m_params.clear();
            // Clears what the previous sequence left, since a new CSI accumulates from scratch.
            m_intermediate = false;
            m_state = State::Csi;
        } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
            // OSC, DCS, APC, PM and SOS bodies are skipped whole, so a sequence inside a window
            // title is never acted on.
            m_state = State::String;
        } else if (byte == '=' || byte == '>') {
            m_appKeypad = byte == '=';
        } else if (byte == 'c') {
            // A full reset (RIS).
            Reset();
        } else if (byte == '\x1b') {
            // A second ESC starts a fresh escape rather than being lost.
            m_state = State::Escape;
        }
        return "";
    case State::Csi:
        // Parameter bytes: digits, ':', ';' and the markers '<', '=', '>', '?'.
        if (byte >= 0x30 && byte <= 0x3F) {
            if (m_params.size() < kMaxParams)
                m_params += byte;
        } else if (byte >= 0x20 && byte <= 0x2F) {
            // Only noted; Dispatch then ignores the whole sequence.
            m_intermediate = true;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            m_state = State::Ground;
            return Dispatch(byte);
        } else if (byte == '\x1b') {
            // ESC abandons the unfinished sequence and begins a new one; CAN and SUB below abandon
            // it without one.
            m_state = State::Escape;
        } else if (byte == '\x18' || byte == '\x1a') {
            m_state = State::Ground;
        }
        return "";
    case State::String:
        if (byte == '\x07')
            m_state = State::Ground;
        else if (byte == '\x1b')
            m_state = State::StringEscape;
        return "";
    case State::StringEscape: m_state = byte == '\\' ? State::Ground : State::String; return "";
    }
    return "";
}

unsigned TermModes::KittyFlags() const
{
    const std::vector<unsigned>& stack = m_altScreen ? m_altStack : m_mainStack;
    // An empty stack reads as no flags, which KittyActive treats as kitty encoding being off.
    return stack.empty() ? 0 : stack.back();
}

std::string TermModes::Dispatch(char final)
{
    // "CSI > 1 SP u" and the like are other commands, not kitty pushes.
    if (m_intermediate)
        return "";
    // Only DEC private modes ('?' marker) are tracked; "CSI 1 h" is ignored.
    if ((final == 'h' || final == 'l') && m_params.starts_with('?'))
        SetPrivateModes(final == 'h');
    else if (final == 'u' && m_kitty == Kitty::Emulated)
        return KittySequence();
    return "";
}

void TermModes::SetPrivateModes(bool on)
{
    // Every listed mode is applied: "CSI ? 1 ; 2004 l" clears both cursor keys and paste.
    for (unsigned mode : Numbers(m_params)) {
        if (mode == 1)
            m_appCursor = on;
        else if (mode == 2004)
            m_paste = on;
        else if (mode == 47 || mode == 1047 || mode == 1049)
            m_altScreen = on;
    }
}

std::string TermModes::KittySequence()
{
    if (m_params.empty())
        return ""; // "CSI u" alone restores the cursor
    std::vector<unsigned> numbers = Numbers(m_params);
    // The stack is chosen by the screen active when the sequence arrives.
    std::vector<unsigned>& stack = Stack();
    // The first character is the marker; a plain "CSI 5 u" falls to the default and does nothing.
    switch (m_params[0]) {
    case '?': return "\x1b[?" + std::to_string(KittyFlags()) + "u";
    case '>':
        // At 16 entries the oldest is dropped: pushing 1 to 20 leaves 5 to 20.
        if (stack.size() == kMaxStack)
            stack.erase(stack.begin());
        stack.push_back(NumberOr(numbers, 0, 0) & kAllFlags);
        return "";
    case '<':
        // Pops default to one and are clamped: popping 5 from 2 entries empties the stack instead
        // of wrapping.
        stack.resize(stack.size() - std::min<size_t>(stack.size(), NumberOr(numbers, 0, 1)));
        return "";
    case '=': {
        unsigned flags = NumberOr(numbers, 0, 0) & kAllFlags;
        // Gives a set on an empty stack a top to change: "CSI = 3 u" leaves {3}.
        if (stack.empty())
            stack.push_back(0);
        // Mode 1 replaces, 2 adds, 3 removes; others change nothing. Top 11 with "=1;3" becomes 11
        // & ~1 = 10.
        unsigned mode = NumberOr(numbers, 1, 1);
        if (mode == 1)
            stack.back() = flags;
        else if (mode == 2)
            stack.back() |= flags;
        else if (mode == 3)
            stack.back() &= ~flags;
        return "";
    }
    default: return "";
    }
}

void TermModes::Reset()
{
    // The parser state and the emulation choice are left as they are.
    m_appCursor = false;
    m_appKeypad = false;
    m_paste = false;
    m_altScreen = false;
    m_mainStack.clear();
    m_altStack.clear();
}

} // namespace e2e
