// Key names to terminal bytes: the xterm encoding and the kitty keyboard
// protocol, both as the terminals themselves produce them.
#include "KeyEncoder.h"

#include "Utf8.h"

#include <array>
#include <cctype>

namespace e2e {
namespace {

// Every CSI sequence built here starts from this prefix; the SS3 forms are written out as ESC O
// where they are used.
constexpr std::string_view kCsi = "\x1b[";

// A US keyboard: the character each key types with Shift.
constexpr std::string_view kUnshifted = "`1234567890-=[]\\;',./";
// Read in step with kUnshifted: the character at an index here is what the key at the same index
// there types with Shift, so Shifted and UnshiftedKey translate by position. For example ';' sits
// at index 16 of kUnshifted and ':' at index 16 here; both strings hold 21 characters and must
// stay aligned.
constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";

// One spelling ParseKey accepts, compared without regard to case, and the key it names.
struct NamedKey {
    std::string_view name;
    KeyId id;
};

// Several keys have two spellings, and the modifier names name the modifier key itself: ParseKey
// strips a prefix only when text follows it, so a bare "Ctrl" reaches this table and becomes
// KeyId::LeftCtrl. "Space" is matched before this table and becomes a character key instead.
constexpr std::array kNamedKeys = {
    NamedKey { "F1", KeyId::F1 },
    NamedKey { "F2", KeyId::F2 },
    NamedKey { "F3", KeyId::F3 },
    NamedKey { "F4", KeyId::F4 },
    NamedKey { "F5", KeyId::F5 },
    NamedKey { "F6", KeyId::F6 },
    NamedKey { "F7", KeyId::F7 },
    NamedKey { "F8", KeyId::F8 },
    NamedKey { "F9", KeyId::F9 },
    NamedKey { "F10", KeyId::F10 },
    NamedKey { "F11", KeyId::F11 },
    NamedKey { "F12", KeyId::F12 },
    NamedKey { "Up", KeyId::Up },
    NamedKey { "Down", KeyId::Down },
    NamedKey { "Left", KeyId::Left },
    NamedKey { "Right", KeyId::Right },
    NamedKey { "Home", KeyId::Home },
    NamedKey { "End", KeyId::End },
    NamedKey { "PgUp", KeyId::PgUp },
    NamedKey { "PageUp", KeyId::PgUp },
    NamedKey { "PgDn", KeyId::PgDn },
    NamedKey { "PageDown", KeyId::PgDn },
    NamedKey { "Insert", KeyId::Insert },
    NamedKey { "Ins", KeyId::Insert },
    NamedKey { "Delete", KeyId::Delete },
    NamedKey { "Del", KeyId::Delete },
    NamedKey { "Enter", KeyId::Enter },
    NamedKey { "Tab", KeyId::Tab },
    NamedKey { "Backspace", KeyId::Backspace },
    NamedKey { "Esc", KeyId::Esc },
    NamedKey { "Escape", KeyId::Esc },
    NamedKey { "KP_Add", KeyId::KpAdd },
    NamedKey { "KP_Subtract", KeyId::KpSubtract },
    NamedKey { "KP_Multiply", KeyId::KpMultiply },
    NamedKey { "KP_Divide", KeyId::KpDivide },
    NamedKey { "Shift", KeyId::LeftShift },
    NamedKey { "RShift", KeyId::RightShift },
    NamedKey { "Ctrl", KeyId::LeftCtrl },
    NamedKey { "RCtrl", KeyId::RightCtrl },
    NamedKey { "Alt", KeyId::LeftAlt },
    NamedKey { "RAlt", KeyId::RightAlt },
};

// A modifier prefix ParseKey strips from a name: mod is the bit it adds and right marks the
// right-hand Ctrl or Alt.
struct Prefix {
    std::string_view text;
    unsigned mod;
    bool right;
};

// No entry is the beginning of another, so the order of the scan never changes which prefix
// matches; there is no right-hand Shift prefix.
constexpr std::array kPrefixes = {
    Prefix { "Shift+", kShift, false },
    Prefix { "Ctrl+", kCtrl, false },
    Prefix { "Alt+", kAlt, false },
    Prefix { "RCtrl+", kCtrl, true },
    Prefix { "RAlt+", kAlt, true },
};

// How a cursor or function key is sent. Unmodified keys marked SS3 use
// "ESC O <final>" (always, or only in application cursor mode).
enum class Ss3 { Never, Always, InAppMode };

// number and final are the xterm CSI parameter and final byte, kittyNumber and kittyFinal what
// kitty's CSI events use instead; in this table only F3 has them differ.
struct FunctionKey {
    KeyId id;
    int number;
    char final;
    int kittyNumber;
    char kittyFinal;
    Ss3 ss3;
};

// Keys with number 1 and a letter final lose the 1 when unmodified: Up is ESC [ A while Ctrl+Up is
// ESC [ 1 ; 5 A (see Csi).
constexpr std::array kFunctionKeys = {
    FunctionKey { KeyId::F1, 1, 'P', 1, 'P', Ss3::Always },
    FunctionKey { KeyId::F2, 1, 'Q', 1, 'Q', Ss3::Always },
    // kitty moved F3 off "CSI R", which a cursor position report also ends with.
    FunctionKey { KeyId::F3, 1, 'R', 13, '~', Ss3::Always },
    FunctionKey { KeyId::F4, 1, 'S', 1, 'S', Ss3::Always },
    FunctionKey { KeyId::F5, 15, '~', 15, '~', Ss3::Never },
    FunctionKey { KeyId::F6, 17, '~', 17, '~', Ss3::Never },
    FunctionKey { KeyId::F7, 18, '~', 18, '~', Ss3::Never },
    FunctionKey { KeyId::F8, 19, '~', 19, '~', Ss3::Never },
    FunctionKey { KeyId::F9, 20, '~', 20, '~', Ss3::Never },
    FunctionKey { KeyId::F10, 21, '~', 21, '~', Ss3::Never },
    FunctionKey { KeyId::F11, 23, '~', 23, '~', Ss3::Never },
    FunctionKey { KeyId::F12, 24, '~', 24, '~', Ss3::Never },
    FunctionKey { KeyId::Up, 1, 'A', 1, 'A', Ss3::InAppMode },
    FunctionKey { KeyId::Down, 1, 'B', 1, 'B', Ss3::InAppMode },
    FunctionKey { KeyId::Right, 1, 'C', 1, 'C', Ss3::InAppMode },
    FunctionKey { KeyId::Left, 1, 'D', 1, 'D', Ss3::InAppMode },
    FunctionKey { KeyId::Home, 1, 'H', 1, 'H', Ss3::InAppMode },
    FunctionKey { KeyId::End, 1, 'F', 1, 'F', Ss3::InAppMode },
    FunctionKey { KeyId::Insert, 2, '~', 2, '~', Ss3::Never },
    FunctionKey { KeyId::Delete, 3, '~', 3, '~', Ss3::Never },
    FunctionKey { KeyId::PgUp, 5, '~', 5, '~', Ss3::Never },
    FunctionKey { KeyId::PgDn, 6, '~', 6, '~', Ss3::Never },
};

// The gray keys of the keypad: the character they type, their final byte
// in application keypad mode, their kitty number.
struct KeypadKey {
    KeyId id;
    char ch;
    char final;
    unsigned kittyNumber;
};

// The final is written after ESC O in application keypad mode, so KP_Add there sends ESC O k.
constexpr std::array kKeypadKeys = {
    KeypadKey { KeyId::KpAdd, '+', 'k', 57413 },
    KeypadKey { KeyId::KpSubtract, '-', 'm', 57412 },
    KeypadKey { KeyId::KpMultiply, '*', 'j', 57411 },
    KeypadKey { KeyId::KpDivide, '/', 'o', 57410 },
};

// Linear lookup returning nullptr for every id that is not one of the four gray keys; XtermBytes,
// TypesText, TextOf and KittyCode use it to pick out gray keys.
const KeypadKey* FindKeypadKey(KeyId id)
{
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.id == id)
            return &key;
    }
    return nullptr;
}

// nullptr for the ids outside kFunctionKeys: Char, Enter, Tab, Backspace, Esc, the gray keys and
// the modifier keys.
const FunctionKey* FindFunctionKey(KeyId id)
{
    for (const FunctionKey& key : kFunctionKeys) {
        if (key.id == id)
            return &key;
    }
    return nullptr;
}

// A size mismatch fails at once; otherwise bytes are compared through std::tolower, each cast to
// unsigned char first because a byte of UTF-8 text above 0x7F would be a negative char, which
// std::tolower does not accept.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i]))
            != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The character when `text` is exactly one.
std::optional<char32_t> SingleChar(std::string_view text)
{
    // An empty name is no key.
    if (text.empty())
        return std::nullopt;
    Utf8Char first = DecodeUtf8(text);
    // The first character must decode and span the whole text, so "ab" is rejected, as is any text
    // that is not exactly one valid UTF-8 character.
    if (!first.valid || first.length != text.size())
        return std::nullopt;
    return first.ch;
}

// Letters shift by arithmetic and US symbols by their index in kUnshifted: '1' is at index 1,
// giving '!'. Characters in neither, including those already shifted and all non-ASCII ones, come
// back unchanged.
char32_t Shifted(char32_t ch)
{
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 'A';
    // The 0x80 test keeps the cast to char from folding a wide code point onto an ASCII symbol.
    size_t at = ch < 0x80 ? kUnshifted.find(static_cast<char>(ch)) : std::string_view::npos;
    return at == std::string_view::npos ? ch : static_cast<char32_t>(kShifted[at]);
}

// The unshifted key of a capital or a shifted symbol, or nullopt.
std::optional<char32_t> UnshiftedKey(char32_t ch)
{
    // Inverse of Shifted: lower-case letters, unshifted symbols and non-ASCII characters give
    // nullopt, which CharKey reads as no Shift needed.
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A' + 'a';
    size_t at = ch < 0x80 ? kShifted.find(static_cast<char>(ch)) : std::string_view::npos;
    if (at == std::string_view::npos)
        return std::nullopt;
    return static_cast<char32_t>(kUnshifted[at]);
}

// What Ctrl turns a typed character into, as xterm does it.
char32_t Control(char32_t ch)
{
    // The masked ranges keep only the low five bits: 'a' (0x61) and 'A' (0x41) both give 0x01, '['
    // (0x5B) gives 0x1B. Characters outside the ranges and the cases below pass through, so Ctrl+1
    // types '1'.
    if ((ch >= '@' && ch <= '_') || (ch >= 'a' && ch <= 'z'))
        return ch & 0x1F;
    switch (ch) {
    case ' ':
    case '2': return 0x00;
    case '3': return 0x1B;
    case '4': return 0x1C;
    case '5': return 0x1D;
    case '6': return 0x1E;
    case '7':
    case '/': return 0x1F;
    case '8':
    case '?': return 0x7F;
    default: return ch;
    }
}

// Stores a character key as the unshifted key plus Shift: "!" becomes '1' with kShift, "A" becomes
// 'a' with kShift. Characters UnshiftedKey does not know, such as 'é', are kept as given.
TermKey CharKey(char32_t ch, unsigned mods)
{
    TermKey key;
    key.ch = ch;
    key.mods = mods;
    if (std::optional<char32_t> base = UnshiftedKey(ch)) {
        bool letter = ch >= 'A' && ch <= 'Z';
        // "Ctrl+C" names the C key; only a bare capital asks for Shift.
        if (!letter || (mods & (kCtrl | kAlt)) == 0)
            key.mods |= kShift;
        key.ch = *base;
    }
    return key;
}

std::optional<TermKey> NamedKeyOf(std::string_view name, unsigned mods)
{
    // Space is tested before the table so it becomes a character key, which XtermPlainKey can send
    // and Ctrl can turn into a NUL.
    if (SameName(name, "Space"))
        return CharKey(' ', mods);
    for (const NamedKey& named : kNamedKeys) {
        // Table keys carry ch 0; only character keys use ch.
        if (SameName(name, named.name))
            return TermKey { named.id, 0, mods };
    }
    // Any single character that is not a table name is a character key, so the "+" left after
    // "Ctrl+" gives Ctrl with '+'.
    if (std::optional<char32_t> ch = SingleChar(name))
        return CharKey(*ch, mods);
    return std::nullopt;
}

// "CSI number ; 1+mods final", leaving out what xterm leaves out.
std::string Csi(int number, unsigned mods, char final)
{
    std::string out(kCsi);
    // Worked: Ctrl+Left has number 1 and mods 4, giving ESC [ 1 ; 5 D; the parameter is 1+mods, so
    // Shift alone is 2.
    if (mods != 0)
        out += std::to_string(number) + ';' + std::to_string(1 + mods);
    else if (number != 1 || final == '~')
        out += std::to_string(number);
    return out + final;
}

std::string XtermFunctionKey(const FunctionKey& key, unsigned mods, CursorKeys cursorKeys)
{
    // SS3 is used only for an unmodified press; any modifier switches to CSI even in application
    // mode, so Ctrl+Up there is ESC [ 1 ; 5 A and Shift+F1 is ESC [ 1 ; 2 P.
    bool ss3 = key.ss3 == Ss3::Always
        || (key.ss3 == Ss3::InAppMode && cursorKeys == CursorKeys::Application);
    if (mods == 0 && ss3)
        return std::string("\x1bO") + key.final;
    return Csi(key.number, mods, key.final);
}

// In application mode "SS3 final", modifiers put between as "SS3 1+mods
// final"; otherwise the character typed, Alt adding an ESC in front.
std::string XtermKeypadKey(const KeypadKey& pad, unsigned mods, Keypad keypad)
{
    if (keypad == Keypad::Application) {
        std::string out = "\x1bO";
        if (mods != 0)
            out += std::to_string(1 + mods);
        return out + pad.final;
    }
    // In numeric mode Ctrl and Shift leave the character as it is; only Alt changes the bytes.
    std::string typed(1, pad.ch);
    return (mods & kAlt) ? "\x1b" + typed : typed;
}

// Keys that xterm sends as plain bytes, Alt adding an ESC in front.
std::string XtermPlainKey(const TermKey& key)
{
    std::string bytes;
    // Among the named keys Ctrl changes only Backspace, so Ctrl+Enter still sends a bare CR; Shift
    // turns Tab into CSI Z.
    switch (key.id) {
    case KeyId::Enter: bytes = "\r"; break;
    case KeyId::Tab: bytes = (key.mods & kShift) ? "\x1b[Z" : "\t"; break;
    case KeyId::Backspace: bytes = (key.mods & kCtrl) ? "\x08" : "\x7f"; break;
    case KeyId::Esc: bytes = "\x1b"; break;
    case KeyId::Char: {
        // Shift is applied before Ctrl, so Ctrl+Shift+c goes 'c' to 'C' to 0x03, and Ctrl+Shift+2
        // goes '2' to '@' to 0x00.
        char32_t typed = (key.mods & kShift) ? Shifted(key.ch) : key.ch;
        bytes = EncodeUtf8((key.mods & kCtrl) ? Control(typed) : typed);
        break;
    }
    // Modifier keys land here and send nothing, without even the Alt ESC; XtermBytes never passes
    // function or gray keys here.
    default: return "";
    }
    return (key.mods & kAlt) ? "\x1b" + bytes : bytes;
}

// The bit a modifier key holds down by being pressed; 0 for every other key, which leaves the mods
// in KittyBytes unchanged.
unsigned OwnModifier(KeyId id)
{
    switch (id) {
    case KeyId::LeftShift:
    case KeyId::RightShift: return kShift;
    case KeyId::LeftCtrl:
    case KeyId::RightCtrl: return kCtrl;
    case KeyId::LeftAlt:
    case KeyId::RightAlt: return kAlt;
    default: return 0;
    }
}

// A character or gray key with no modifier other than Shift: such a press stays legacy text unless
// all keys are reported, and only such keys get a kitty text field.
bool TypesText(const TermKey& key)
{
    return (key.id == KeyId::Char || FindKeypadKey(key.id) != nullptr) && (key.mods & ~kShift) == 0;
}

char32_t TextOf(const TermKey& key)
{
    // A gray key always types its own character; Shift is ignored for it.
    if (const KeypadKey* pad = FindKeypadKey(key.id))
        return static_cast<char32_t>(pad->ch);
    // For character keys the stored unshifted ch is shifted back, so "A" (stored as 'a' with
    // Shift) gives 65.
    return (key.mods & kShift) ? Shifted(key.ch) : key.ch;
}

// The key's number and final byte in a kitty CSI event.
std::pair<unsigned, char> KittyCode(const TermKey& key)
{
    // Char keys report the stored unshifted code point, so "A" reports 97 and carries its Shift
    // only in the modifier field.
    switch (key.id) {
    case KeyId::Char: return { static_cast<unsigned>(key.ch), 'u' };
    case KeyId::Esc: return { 27, 'u' };
    case KeyId::Enter: return { 13, 'u' };
    case KeyId::Tab: return { 9, 'u' };
    case KeyId::Backspace: return { 127, 'u' };
    case KeyId::LeftShift: return { 57441, 'u' };
    case KeyId::LeftCtrl: return { 57442, 'u' };
    case KeyId::LeftAlt: return { 57443, 'u' };
    case KeyId::RightShift: return { 57447, 'u' };
    case KeyId::RightCtrl: return { 57448, 'u' };
    case KeyId::RightAlt: return { 57449, 'u' };
    default: {
        // Every KeyId without a case above is a gray key or listed in kFunctionKeys; a new KeyId
        // needs a case or a table entry here.
        if (const KeypadKey* pad = FindKeypadKey(key.id))
            return { pad->kittyNumber, 'u' };
        const FunctionKey* function = FindFunctionKey(key.id);
        return { static_cast<unsigned>(function->kittyNumber), function->kittyFinal };
    }
    }
}

// "CSI code[:shifted] ; mods[:event] ; text final", fields left out as kitty does.
std::string KittyEvent(const TermKey& key, KeyAction action, unsigned flags)
{
    auto [number, final] = KittyCode(key);
    // The shifted key follows a colon only when Shift is held and changes the character:
    // Ctrl+Shift+a gives 97:65.
    bool alternate = (flags & kReportAlternates) && key.id == KeyId::Char && (key.mods & kShift)
        && Shifted(key.ch) != key.ch;
    // Presses carry no event type; a repeat adds :2 and a release :3, the KeyAction value.
    bool event = (flags & kReportEvents) && action != KeyAction::Press;
    // The modifier field must appear whenever the event type does, so an unmodified release of Up
    // is ESC [ 1 ; 1:3 A.
    bool modsField = key.mods != 0 || event;
    // Text needs both kReportText and kReportAllKeys, and is never sent on release.
    bool text = (flags & kReportText) && (flags & kReportAllKeys) && TypesText(key)
        && action != KeyAction::Release;

    std::string out(kCsi);
    // The key number is left out only when it is 1 and nothing follows it, so an unmodified F1
    // press is ESC [ P.
    if (number != 1 || alternate || modsField || text)
        out += std::to_string(number);
    if (alternate)
        out += ':' + std::to_string(static_cast<unsigned>(Shifted(key.ch)));
    // With text but no modifiers the modifier field stays empty: "a" gives ESC [ 97 ; ; 97 u.
    if (modsField || text)
        out += ';';
    if (modsField)
        out += std::to_string(1 + key.mods);
    if (event)
        out += ':' + std::to_string(static_cast<int>(action));
    if (text)
        out += ';' + std::to_string(static_cast<unsigned>(TextOf(key)));
    return out + final;
}

// The modifier key for one bit, on the side ParseKey recorded; Shift is always the left one
// because no right-hand Shift prefix exists. mods is left 0 for KittyStroke to set.
TermKey ModifierKey(unsigned mod, const TermKey& key)
{
    TermKey modifier;
    if (mod == kCtrl)
        modifier.id = key.rightCtrl ? KeyId::RightCtrl : KeyId::LeftCtrl;
    else if (mod == kAlt)
        modifier.id = key.rightAlt ? KeyId::RightAlt : KeyId::LeftAlt;
    else
        modifier.id = KeyId::LeftShift;
    return modifier;
}

} // namespace

std::optional<TermKey> ParseKey(std::string_view name)
{
    unsigned mods = 0;
    bool rightCtrl = false;
    bool rightAlt = false;
    // Prefixes in any order and any case: "Shift+Ctrl+Left", "ctrl+alt+x".
    for (bool found = true; found;) {
        found = false;
        for (const Prefix& prefix : kPrefixes) {
            // Strictly longer names only: "Ctrl+" stays whole and fails as a key, "Ctrl" stays
            // whole and names the modifier key, and "Ctrl++" loses one "Ctrl+" and leaves "+".
            if (name.size() > prefix.text.size()
                && SameName(name.substr(0, prefix.text.size()), prefix.text)) {
                mods |= prefix.mod;
                rightCtrl |= prefix.right && prefix.mod == kCtrl;
                rightAlt |= prefix.right && prefix.mod == kAlt;
                name.remove_prefix(prefix.text.size());
                found = true;
            }
        }
    }
    std::optional<TermKey> key = NamedKeyOf(name, mods);
    // Sides are copied only once a key is found; a name of no key returns nullopt untouched.
    if (key) {
        key->rightCtrl = rightCtrl;
        key->rightAlt = rightAlt;
    }
    return key;
}

TermKey KeyForChar(char32_t ch)
{
    // '\n' and '\r' both map to Enter, which sends CR, so typing LF sends CR.
    switch (ch) {
    case '\n':
    case '\r': return TermKey { KeyId::Enter };
    case '\t': return TermKey { KeyId::Tab };
    case 0x1B: return TermKey { KeyId::Esc };
    case 0x7F: return TermKey { KeyId::Backspace };
    default: break;
    }
    // Other control bytes become Ctrl with the character 0x40 above: 0x00 gives '@', which CharKey
    // stores as '2' with Shift and XtermPlainKey turns back into '@' and then 0x00.
    if (ch < 0x20)
        return CharKey(ch | 0x40, kCtrl); // 0x01 is Ctrl+A, 0x1F Ctrl+_
    // Printable characters go through CharKey, so '!' is stored as '1' with Shift and sent as '!'
    // again.
    return CharKey(ch, 0);
}

std::string XtermBytes(const TermKey& key, CursorKeys cursorKeys, Keypad keypad)
{
    // Gray keys first, then cursor and function keys; everything else, modifier keys included, is
    // sent as plain bytes.
    if (const KeypadKey* pad = FindKeypadKey(key.id))
        return XtermKeypadKey(*pad, key.mods, keypad);
    if (const FunctionKey* function = FindFunctionKey(key.id))
        return XtermFunctionKey(*function, key.mods, cursorKeys);
    return XtermPlainKey(key);
}

std::string KittyBytes(
    const TermKey& key, KeyAction action, unsigned flags, CursorKeys cursorKeys, Keypad keypad)
{
    // Without either of these flags a kitty terminal keeps the legacy encoding.
    if ((flags & (kDisambiguate | kReportAllKeys)) == 0)
        return action == KeyAction::Release ? "" : XtermBytes(key, cursorKeys, keypad);
    // Releases are reported only with kReportEvents.
    if (action == KeyAction::Release && (flags & kReportEvents) == 0)
        return "";
    bool allKeys = flags & kReportAllKeys;
    // A modifier key alone is reported only with kReportAllKeys.
    if (key.IsModifierKey() && !allKeys)
        return "";
    // Without kReportAllKeys, text keys and unmodified Enter, Tab and Backspace keep their legacy
    // bytes; Esc is not among them and becomes ESC [ 27 u, and Shift+Tab becomes ESC [ 9 ; 2 u.
    bool legacy = !allKeys
        && (TypesText(key)
            || (key.mods == 0
                && (key.id == KeyId::Enter || key.id == KeyId::Tab || key.id == KeyId::Backspace)));
    // Keys still sent the legacy way report no release.
    if (legacy)
        return action == KeyAction::Release ? "" : XtermBytes(key, cursorKeys, keypad);

    TermKey event = key;
    unsigned own = OwnModifier(key.id);
    // A modifier key's own bit is set on press and repeat and cleared on release: a Ctrl press is
    // ESC [ 57442 ; 5 u, its release ESC [ 57442 ; 1:3 u.
    event.mods = action == KeyAction::Release ? key.mods & ~own : key.mods | own;
    return KittyEvent(event, action, flags);
}

std::string KittyStroke(const TermKey& key, unsigned flags, CursorKeys cursorKeys, Keypad keypad)
{
    // Modifiers go down in this order and come up in the reverse order.
    constexpr std::array kOrder = { kCtrl, kAlt, kShift };
    std::string out;
    unsigned held = 0;
    for (unsigned mod : kOrder) {
        if ((key.mods & mod) == 0)
            continue;
        TermKey modifier = ModifierKey(mod, key);
        // Each modifier press carries only the bits already down; KittyBytes adds its own. For
        // Ctrl+Shift+a, Ctrl goes down with 5 and Shift with 6; on the way back Shift releases
        // with 5 and Ctrl with 1.
        modifier.mods = held;
        out += KittyBytes(modifier, KeyAction::Press, flags, cursorKeys, keypad);
        held |= mod;
    }
    // The key goes down and up with all its modifiers; events the flags don't report come out
    // empty, so with kDisambiguate alone Ctrl+Left is just ESC [ 1 ; 5 D. A bare modifier key has
    // mods 0 and gets only this press and release.
    out += KittyBytes(key, KeyAction::Press, flags, cursorKeys, keypad);
    out += KittyBytes(key, KeyAction::Release, flags, cursorKeys, keypad);
    for (auto mod = kOrder.rbegin(); mod != kOrder.rend(); ++mod) {
        if ((key.mods & *mod) == 0)
            continue;
        held &= ~*mod;
        TermKey modifier = ModifierKey(*mod, key);
        modifier.mods = held;
        out += KittyBytes(modifier, KeyAction::Release, flags, cursorKeys, keypad);
    }
    return out;
}

} // namespace e2e
