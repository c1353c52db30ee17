// The key decoder's tables: what a complete CSI or SS3 sequence means.
#include "platform/KeyDecoder.h"

#include <algorithm>

namespace {

constexpr uint32_t kShift = KeyEvent::kShift;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;

// Modifier keys held, as the kitty protocol reports their presses.
constexpr unsigned kHeldLeftShift = 0x01;
constexpr unsigned kHeldRightShift = 0x02;
constexpr unsigned kHeldLeftCtrl = 0x04;
constexpr unsigned kHeldRightCtrl = 0x08;
constexpr unsigned kHeldLeftAlt = 0x10;
constexpr unsigned kHeldRightAlt = 0x20;
constexpr unsigned kHeldShift = kHeldLeftShift | kHeldRightShift;
constexpr unsigned kHeldCtrl = kHeldLeftCtrl | kHeldRightCtrl;
constexpr unsigned kHeldAlt = kHeldLeftAlt | kHeldRightAlt;

// The bits of the xterm and kitty modifier field (its value minus one).
constexpr unsigned kFieldShift = 1;
constexpr unsigned kFieldAlt = 2;
constexpr unsigned kFieldCtrl = 4;
constexpr unsigned kFieldCapsLock = 64;
constexpr unsigned kFieldNumLock = 128;

// Kitty's event types.
constexpr int kRelease = 3;

constexpr int kMaxParam = 99999999;

struct NumberedKey {
    int number;
    uint8_t code;
};

// Keys sent as CSI number ~ (VT220, xterm, rxvt, the Linux console, tmux,
// screen, kitty).
// clang-format off
constexpr NumberedKey kTildeKeys[] = {
    {1, Key::Home},       {2, Key::Insert},     {3, Key::Delete},     {4, Key::End},
    {5, Key::PgUp},       {6, Key::PgDn},       {7, Key::Home},       {8, Key::End},
    {11, Key::F1},        {12, Key::F1 + 1},    {13, Key::F1 + 2},    {14, Key::F1 + 3},
    {15, Key::F1 + 4},    {17, Key::F1 + 5},    {18, Key::F1 + 6},    {19, Key::F1 + 7},
    {20, Key::F1 + 8},    {21, Key::F1 + 9},    {23, Key::F1 + 10},   {24, Key::F1 + 11},
};
// clang-format on

// Shifted function keys sent as the function keys after F12: the Linux
// console counts them from Shift+F1, rxvt from Shift+F3 (its Shift+F1 and
// Shift+F2 are F11 and F12).
constexpr int kShiftedFunctionNumbers[] = { 25, 26, 28, 29, 31, 32, 33, 34 };

// Kitty's numbers for keys that type no character.
constexpr int kKittyFirstPrivate = 57344;
constexpr int kKittyKeypad0 = 57399;
// clang-format off
constexpr NumberedKey kKittyKeys[] = {
    {57410, Key::PadDivide}, {57411, Key::PadMultiply}, {57412, Key::PadMinus},
    {57413, Key::PadPlus},   {57414, Key::Enter},       {57417, Key::Left},
    {57418, Key::Right},     {57419, Key::Up},          {57420, Key::Down},
    {57421, Key::PgUp},      {57422, Key::PgDn},        {57423, Key::Home},
    {57424, Key::End},       {57425, Key::Insert},      {57426, Key::Delete},
};
// clang-format on

struct ModifierKey {
    int number;
    uint8_t code;
    unsigned held;
    unsigned group; // both sides of the same modifier
};
constexpr ModifierKey kModifierKeys[] = {
    { 57441, Key::Shift, kHeldLeftShift, kHeldShift },
    { 57447, Key::Shift, kHeldRightShift, kHeldShift },
    { 57442, Key::Ctrl, kHeldLeftCtrl, kHeldCtrl },
    { 57448, Key::RightCtrl, kHeldRightCtrl, kHeldCtrl },
    { 57443, Key::Alt, kHeldLeftAlt, kHeldAlt },
    { 57449, Key::RightAlt, kHeldRightAlt, kHeldAlt },
};
// Super, Hyper, Meta (left and right) and the ISO level shifts: keys with
// code 0xFF.
constexpr int kOtherModifierFirst = 57444;
constexpr int kOtherModifierLast = 57454;

// SS3 keys of the keypad in application mode.
struct KeypadKey {
    char final;
    uint8_t code;
    char ch;
};
// clang-format off
constexpr KeypadKey kKeypadKeys[] = {
    {'j', Key::PadMultiply, '*'}, {'k', Key::PadPlus, '+'}, {'m', Key::PadMinus, '-'},
    {'o', Key::PadDivide, '/'},   {'n', Key::Other, '.'},   {'l', Key::Other, ','},
    {'X', Key::Other, '='},       {'M', Key::Enter, '\r'},
};
// clang-format on

// The value bits of the modifier keys in `held`.
uint32_t HeldBits(unsigned held)
{
    uint32_t bits = (held & kHeldShift) ? kShift : 0;
    bits |= (held & kHeldLeftCtrl) ? KeyEvent::kLeftCtrl : 0;
    bits |= (held & kHeldRightCtrl) ? KeyEvent::kRightCtrl : 0;
    bits |= (held & kHeldLeftAlt) ? KeyEvent::kLeftAlt : 0;
    bits |= (held & kHeldRightAlt) ? KeyEvent::kRightAlt : 0;
    return bits;
}

template<size_t N> uint8_t Find(const NumberedKey (&table)[N], int number)
{
    auto it = std::find_if(
        table, table + N, [number](const NumberedKey& key) { return key.number == number; });
    return it == table + N ? 0 : it->code;
}

// Keys named by the final letter of CSI or SS3 sequences.
uint8_t LetterKey(char final)
{
    switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'E': // the keypad's middle key without Num Lock
    case 'G': return Key::Other;
    case 'P': return Key::F1;
    case 'Q': return Key::F1 + 1;
    case 'R': return Key::F1 + 2;
    case 'S': return Key::F1 + 3;
    default: return 0;
    }
}

// rxvt's lower-case arrows: ESC [ a (Shift) and ESC O a (Ctrl).
uint8_t RxvtArrow(char final)
{
    constexpr uint8_t kArrows[] = { Key::Up, Key::Down, Key::Right, Key::Left };
    return final >= 'a' && final <= 'd' ? kArrows[final - 'a'] : 0;
}

// The character that keys without one of their own give.
char32_t FunctionChar(uint8_t code)
{
    switch (code) {
    case Key::Backspace: return 0x08;
    case Key::Tab: return 0x09;
    case Key::Enter: return 0x0D;
    case Key::Esc: return 0x1B;
    default: return 0;
    }
}

// Kitty and modifyOtherKeys send these keys by their control character.
uint8_t ControlKey(int number)
{
    switch (number) {
    case 8:
    case 127: return Key::Backspace;
    case 9: return Key::Tab;
    case 13: return Key::Enter;
    case 27: return Key::Esc;
    default: return 0;
    }
}

bool IsCharacter(int ch)
{
    return ch >= 0x20 && ch <= 0x10FFFF && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0)
        && !(ch >= 0xD800 && ch <= 0xDFFF);
}

} // namespace

int KeyDecoder::Params::Get(int field, int sub, int fallback) const
{
    if (field >= fields || sub >= subs[field] || value[field][sub] < 0)
        return fallback;
    return value[field][sub];
}

// Splits `body` (the bytes between CSI and the final byte) into numbers;
// false when it holds anything else.
bool KeyDecoder::ParseParams(std::string_view body, Params* params)
{
    if (body.empty())
        return true;
    int field = 0;
    int sub = 0;
    params->fields = 1;
    params->subs[0] = 1;
    params->value[0][0] = -1;
    for (char c : body) {
        if (c == ';' || c == ':') {
            field += c == ';';
            sub = c == ';' ? 0 : sub + 1;
            if (field >= Params::kFields || sub >= Params::kSubs)
                continue;
            params->fields = field + 1;
            params->subs[field] = sub + 1;
            params->value[field][sub] = -1;
        } else if (c >= '0' && c <= '9') {
            if (field >= Params::kFields || sub >= Params::kSubs)
                continue;
            int& v = params->value[field][sub];
            v = std::min(kMaxParam, std::max(v, 0) * 10 + (c - '0'));
        } else {
            return false;
        }
    }
    return true;
}

// Acts on the complete sequence `sequence` (from its ESC to its final byte).
void KeyDecoder::Translate(std::string_view sequence, uint32_t prefix)
{
    char final = sequence.back();
    if (sequence[1] == '[' && sequence[2] == '[') {
        if (final >= 'A' && final <= 'E')
            OnFunction(Key::F1 + (final - 'A'), 1, 1, prefix);
        return;
    }
    std::string_view body = sequence.substr(2, sequence.size() - 3);
    char marker = 0;
    if (!body.empty() && std::string_view("<=>?").find(body[0]) != std::string_view::npos) {
        marker = body[0];
        body.remove_prefix(1);
    }
    Params params;
    if (!ParseParams(body, &params))
        return;
    if (marker == '?') {
        m_kittyReplied |= final == 'u';
        m_attributesReplied |= final == 'c';
    } else if (marker == 0) {
        sequence[1] == '[' ? OnCsi(params, final, prefix) : OnSs3(params, final, prefix);
    }
}

void KeyDecoder::OnCsi(const Params& p, char final, uint32_t prefix)
{
    switch (final) {
    case '~': return OnTilde(p, prefix);
    case '$':
    case '^':
    case '@': return OnRxvtTilde(p.Get(0), final, prefix);
    case 'u': return OnKitty(p, prefix);
    case 'Z': return OnFunction(Key::Tab, p.Get(1, 0, 1), p.Get(1, 1, 1), prefix | kShift);
    default: break;
    }
    if (uint8_t arrow = RxvtArrow(final))
        return OnFunction(arrow, 1, 1, prefix | kShift);
    if (uint8_t code = LetterKey(final))
        OnFunction(code, p.Get(1, 0, 1), p.Get(1, 1, 1), prefix);
}

void KeyDecoder::OnSs3(const Params& p, char final, uint32_t prefix)
{
    // Old xterms put the modifier alone: ESC O 5 P; others as ESC O 1;5 P.
    int modifiers = p.fields >= 2 ? p.Get(1, 0, 1) : p.Get(0, 0, 1);
    if (uint8_t arrow = RxvtArrow(final))
        return OnFunction(arrow, modifiers, 1, prefix | kCtrl);
    if (final >= 'p' && final <= 'y')
        return Push(
            Key::Pad0 + (final - 'p'), U'0' + (final - 'p'), prefix | ModifierBits(modifiers));
    if (uint8_t code = LetterKey(final))
        return OnFunction(code, modifiers, 1, prefix);
    OnKeypad(final, prefix | ModifierBits(modifiers));
}

void KeyDecoder::OnKeypad(char final, uint32_t bits)
{
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.final == final)
            return Push(key.code, static_cast<char32_t>(key.ch), bits);
    }
}

// CSI number ; modifiers ~, also xterm's modifyOtherKeys (CSI 27 ; m ; key ~)
// and the bracketed-paste start.
void KeyDecoder::OnTilde(const Params& p, uint32_t prefix)
{
    int number = p.Get(0);
    if (number == 200) {
        m_inPaste = true;
        return;
    }
    if (number == 27 && p.fields >= 3)
        return OnCodepoint(p.Get(2), -1, -1, prefix | ModifierBits(p.Get(1, 0, 1)), nullptr);
    uint32_t shift = 0;
    if (uint8_t code = TildeKey(number, &shift))
        OnFunction(code, p.Get(1, 0, 1), p.Get(1, 1, 1), prefix | shift);
}

// rxvt's modified keys: CSI number $ (Shift), ^ (Ctrl), @ (Ctrl+Shift).
void KeyDecoder::OnRxvtTilde(int number, char final, uint32_t prefix)
{
    uint32_t bits = final == '$' ? kShift : final == '^' ? kCtrl : kCtrl | kShift;
    if (uint8_t code = TildeKey(number, &bits))
        OnFunction(code, 1, 1, prefix | bits);
}

// The key sent as CSI number ~; adds Shift to `bits` for the shifted
// function keys after F12. 0 for unknown numbers.
uint8_t KeyDecoder::TildeKey(int number, uint32_t* bits) const
{
    if (uint8_t code = Find(kTildeKeys, number))
        return code;
    auto it
        = std::find(std::begin(kShiftedFunctionNumbers), std::end(kShiftedFunctionNumbers), number);
    if (it == std::end(kShiftedFunctionNumbers))
        return 0;
    *bits |= kShift;
    int first = m_family == TermFamily::Rxvt ? 2 : 0;
    return Key::F1 + first + (it - std::begin(kShiftedFunctionNumbers));
}

// CSI key[:shifted[:base]] ; modifiers[:event] ; text u — the kitty keyboard
// protocol, also xterm's modifyOtherKeys in its CSI key ; modifiers u form.
void KeyDecoder::OnKitty(const Params& p, uint32_t prefix)
{
    int key = p.Get(0);
    int modifiers = p.Get(1, 0, 1);
    int eventType = p.Get(1, 1, 1);
    bool modifierKey = std::any_of(std::begin(kModifierKeys), std::end(kModifierKeys),
        [key](const ModifierKey& m) { return m.number == key; });
    if (modifierKey || (key >= kOtherModifierFirst && key <= kOtherModifierLast))
        return OnKittyModifier(key, modifiers, eventType);
    if (key < 0 || eventType == kRelease)
        return;
    ForgetReleasedSides(modifiers);
    OnCodepoint(key, p.Get(0, 1), p.Get(0, 2), prefix | ModifierBits(modifiers),
        p.fields >= 3 ? &p : nullptr);
}

// A modifier key pressed or released: the event carries the state after it.
void KeyDecoder::OnKittyModifier(int key, int modifiers, int eventType)
{
    bool release = eventType == kRelease;
    auto entry = std::find_if(std::begin(kModifierKeys), std::end(kModifierKeys),
        [key](const ModifierKey& m) { return m.number == key; });
    if (entry == std::end(kModifierKeys)) {
        if (!release)
            Push(Key::Other, 0, ModifierBits(modifiers));
        return;
    }
    m_held = release ? m_held & ~entry->held : m_held | entry->held;
    uint32_t bits = ModifierBits(modifiers) & ~HeldBits(entry->group);
    Push(entry->code, 0, bits | HeldBits(m_held & entry->group), !release);
}

// A key given by its character (kitty, modifyOtherKeys). `shifted` and
// `base` are kitty's shifted key and the key's place on a US layout; `text`
// holds the typed characters in its third field.
void KeyDecoder::OnCodepoint(int key, int shifted, int base, uint32_t bits, const Params* text)
{
    if (uint8_t code = ControlKey(key))
        return Push(code, (bits & kCtrl) ? ControlChar(code) : FunctionChar(code), bits);
    if (key >= kKittyFirstPrivate && key < kKittyFirstPrivate + 6400) {
        uint8_t code = key >= kKittyKeypad0 && key < kKittyKeypad0 + 10
            ? Key::Pad0 + (key - kKittyKeypad0)
            : Find(kKittyKeys, key);
        code = code ? code : Key::Other;
        int typed = text ? text->Get(2) : -1;
        return Push(code, IsCharacter(typed) ? typed : FunctionChar(code), bits);
    }
    if (!IsCharacter(key))
        return;
    LayoutKey layout = KeyOfChar(key);
    if (layout.code == Key::Other && base > 0 && base < 0x80)
        layout.code = KeyOfChar(base).code;
    if (layout.shift)
        bits |= kShift;
    char32_t ch = key;
    if (bits & KeyEvent::kCtrl)
        ch = ControlChar(layout.code);
    else if ((bits & kShift) && !layout.shift)
        ch = IsCharacter(shifted) ? shifted : ShiftedChar(key);
    if (text && IsCharacter(text->Get(2)))
        ch = text->Get(2);
    Push(layout.code, ch, bits);
    for (int i = 1; text && i < text->subs[2]; ++i) {
        if (IsCharacter(text->Get(2, i)))
            PushTyped(text->Get(2, i), 0);
    }
}

// A key without a character of its own, with the modifier field and the
// kitty event type; releases deliver nothing.
void KeyDecoder::OnFunction(uint8_t code, int modifiers, int eventType, uint32_t bits)
{
    if (eventType == kRelease)
        return;
    ForgetReleasedSides(modifiers);
    bits |= ModifierBits(modifiers);
    Push(code, (bits & KeyEvent::kCtrl) ? ControlChar(code) : FunctionChar(code), bits);
}

// The value bits of an xterm/kitty modifier field. A side known from the
// kitty protocol's modifier presses is kept; otherwise the left side.
uint32_t KeyDecoder::ModifierBits(int field) const
{
    unsigned m = field > 0 ? static_cast<unsigned>(field - 1) : 0;
    uint32_t bits = 0;
    if (m & kFieldShift)
        bits |= kShift;
    if (m & kFieldAlt)
        bits |= SideBits(kHeldLeftAlt, kHeldRightAlt, KeyEvent::kLeftAlt, KeyEvent::kRightAlt);
    if (m & kFieldCtrl)
        bits |= SideBits(kHeldLeftCtrl, kHeldRightCtrl, KeyEvent::kLeftCtrl, KeyEvent::kRightCtrl);
    if (m & kFieldCapsLock)
        bits |= KeyEvent::kCapsLock;
    if (m & kFieldNumLock)
        bits |= KeyEvent::kNumLock;
    return bits;
}

uint32_t KeyDecoder::SideBits(
    unsigned left, unsigned right, uint32_t leftBit, uint32_t rightBit) const
{
    bool l = m_held & left;
    bool r = m_held & right;
    return (r ? rightBit : 0) | (l || !r ? leftBit : 0);
}

// A modifier that the field no longer shows is not held, whatever release
// went missing.
void KeyDecoder::ForgetReleasedSides(int field)
{
    unsigned m = field > 0 ? static_cast<unsigned>(field - 1) : 0;
    if (!(m & kFieldShift))
        m_held &= ~kHeldShift;
    if (!(m & kFieldAlt))
        m_held &= ~kHeldAlt;
    if (!(m & kFieldCtrl))
        m_held &= ~kHeldCtrl;
}
