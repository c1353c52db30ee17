// Key names to bytes, against what xterm and kitty send.
#include "KeyEncoder.h"
#include "Utf8.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// A name that fails to parse yields a marker string, so the row fails its comparison instead of
// dereferencing an empty optional.
std::string Xterm(std::string_view name, CursorKeys cursorKeys = CursorKeys::Normal)
{
    std::optional<TermKey> key = ParseKey(name);
    return key ? XtermBytes(*key, cursorKeys) : "<no such key>";
}

// Like Xterm, with cursor keys in normal mode and the keypad numeric.
std::string Kitty(std::string_view name, KeyAction action, unsigned flags)
{
    std::optional<TermKey> key = ParseKey(name);
    return key ? KittyBytes(*key, action, flags, CursorKeys::Normal) : "<no such key>";
}

// cursorKeys defaults to normal, so only the application-mode rows name it.
struct XtermCase {
    const char* name;
    std::string bytes;
    CursorKeys cursorKeys = CursorKeys::Normal;
};

TEST(KeyEncoderTest, XtermSendsKeysAsXtermDoes)
{
    // Modifier parameters are 1 plus the bits: Ctrl+Shift+Left is 1+4+1 = 6, Ctrl+Alt+Shift+Down
    // 1+4+2+1 = 8. "Alt+X" sends x because a capital after Alt names the key without Shift,
    // "Ctrl+1" and "Ctrl++" send the character unchanged, and "RAlt+F1" matches Alt+F1 since xterm
    // bytes ignore sides.
    const XtermCase cases[] = {
        { "F1", "\x1bOP" },
        { "F4", "\x1bOS" },
        { "Shift+F1", "\x1b[1;2P" },
        { "F5", "\x1b[15~" },
        { "F10", "\x1b[21~" },
        { "F11", "\x1b[23~" },
        { "F12", "\x1b[24~" },
        { "Ctrl+F5", "\x1b[15;5~" },
        { "Alt+F7", "\x1b[18;3~" },
        { "Shift+F9", "\x1b[20;2~" },
        { "f3", "\x1bOR" },
        { "Up", "\x1b[A" },
        { "Ctrl+Left", "\x1b[1;5D" },
        { "Shift+Right", "\x1b[1;2C" },
        { "Ctrl+Shift+Left", "\x1b[1;6D" },
        { "Alt+Up", "\x1b[1;3A" },
        { "Ctrl+Alt+Shift+Down", "\x1b[1;8B" },
        { "Home", "\x1b[H" },
        { "End", "\x1b[F" },
        { "PgUp", "\x1b[5~" },
        { "Ctrl+PgDn", "\x1b[6;5~" },
        { "Insert", "\x1b[2~" },
        { "Shift+Delete", "\x1b[3;2~" },
        { "Up", "\x1bOA", CursorKeys::Application },
        { "Home", "\x1bOH", CursorKeys::Application },
        { "Ctrl+Up", "\x1b[1;5A", CursorKeys::Application },
        { "F2", "\x1bOQ", CursorKeys::Application },
        { "Enter", "\r" },
        { "Ctrl+Enter", "\r" },
        { "Alt+Enter", "\x1b\r" },
        { "Tab", "\t" },
        { "Shift+Tab", "\x1b[Z" },
        { "Backspace", "\x7f" },
        { "Ctrl+Backspace", "\b" },
        { "Alt+Backspace", "\x1b\x7f" },
        { "Esc", "\x1b" },
        { "Space", " " },
        { "Ctrl+Space", std::string(1, '\0') },
        { "a", "a" },
        { "A", "A" },
        { "Shift+a", "A" },
        { "Ctrl+a", "\x01" },
        { "Ctrl+C", "\x03" },
        { "ctrl+shift+c", "\x03" },
        { "Alt+x", "\x1bx" },
        { "Alt+X", "\x1bx" },
        { "Alt+Shift+x", "\x1bX" },
        { "Ctrl+Alt+a", "\x1b\x01" },
        { "Ctrl+[", "\x1b" },
        { "Ctrl+]", "\x1d" },
        { "Ctrl+\\", "\x1c" },
        { "Ctrl+/", "\x1f" },
        { "Ctrl+2", std::string(1, '\0') },
        { "Ctrl+6", "\x1e" },
        { "Ctrl+1", "1" },
        { "!", "!" },
        { "Shift+1", "!" },
        { "Alt+?", "\x1b?" },
        { "Ctrl++", "+" },
        { "+", "+" },
        { "\xc3\xa9", "\xc3\xa9" },
        { "RCtrl+x", "\x18" },
        { "RAlt+F1", "\x1b[1;3P" },
        { "Ctrl", "" },
    };
    // The name streamed after each check identifies the failing row.
    for (const XtermCase& c : cases)
        EXPECT_EQ(Xterm(c.name, c.cursorKeys), c.bytes) << c.name;
}

TEST(KeyEncoderTest, RejectsNamesOfNoKey)
{
    // "Ctrl+", "Shift+" and "Ctrl+Alt+" keep a prefix with nothing after it and fail as names,
    // "ab" and "F13" are neither a table name nor one character, and the raw byte strings are not
    // one whole UTF-8 character.
    for (const char* name :
        { "", "Foo", "Ctrl+", "Ctrl+Foo", "ab", "\xff", "Shift+", "Ctrl+Alt+", "F13", "\xc3" })
        EXPECT_FALSE(ParseKey(name).has_value()) << name;
}

TEST(KeyEncoderTest, TypingAnyAsciiCharacterSendsThatCharacter)
{
    // Each of the 128 ASCII codes goes through KeyForChar and XtermBytes and must come back as
    // itself; only LF differs, since it is sent as Enter, which is CR.
    for (char32_t ch = 0; ch < 0x80; ++ch) {
        std::string expected = ch == '\n' ? "\r" : EncodeUtf8(ch);
        EXPECT_EQ(XtermBytes(KeyForChar(ch), CursorKeys::Normal), expected)
            << "character " << int(ch);
    }
}

struct KittyCase {
    const char* name;
    KeyAction action;
    unsigned flags;
    std::string bytes;
};

TEST(KeyEncoderTest, KittySendsEventsAsTheFlagsAsk)
{
    constexpr auto kPress = KeyAction::Press;
    constexpr auto kRepeat = KeyAction::Repeat;
    constexpr auto kRelease = KeyAction::Release;
    // kEvents adds event types to disambiguation; kAll also reports every key, modifier keys
    // included, as an event.
    constexpr unsigned kEvents = kDisambiguate | kReportEvents;
    constexpr unsigned kAll = kDisambiguate | kReportEvents | kReportAllKeys;
    // "A" under kAll expects ESC [ 97 ; 2 u because the key is stored as 'a' with Shift; the text
    // rows need kReportAllKeys as well as kReportText, and "Ctrl+a" gets no text since Ctrl stops
    // it from typing text.
    const KittyCase cases[] = {
        // Disambiguation: text keys stay text, the rest become CSI events.
        { "a", kPress, kDisambiguate, "a" },
        { "A", kPress, kDisambiguate, "A" },
        { "Ctrl+a", kPress, kDisambiguate, "\x1b[97;5u" },
        { "Alt+x", kPress, kDisambiguate, "\x1b[120;3u" },
        { "Ctrl+Shift+a", kPress, kDisambiguate, "\x1b[97;6u" },
        { "Esc", kPress, kDisambiguate, "\x1b[27u" },
        { "Enter", kPress, kDisambiguate, "\r" },
        { "Ctrl+Enter", kPress, kDisambiguate, "\x1b[13;5u" },
        { "Shift+Tab", kPress, kDisambiguate, "\x1b[9;2u" },
        { "Ctrl+Tab", kPress, kDisambiguate, "\x1b[9;5u" },
        { "Ctrl+[", kPress, kDisambiguate, "\x1b[91;5u" },
        { "F1", kPress, kDisambiguate, "\x1b[P" },
        { "F3", kPress, kDisambiguate, "\x1b[13~" },
        { "Ctrl+F1", kPress, kDisambiguate, "\x1b[1;5P" },
        { "F5", kPress, kDisambiguate, "\x1b[15~" },
        { "Up", kPress, kDisambiguate, "\x1b[A" },
        { "Ctrl+Left", kPress, kDisambiguate, "\x1b[1;5D" },
        { "Ctrl", kPress, kDisambiguate, "" },
        { "Ctrl+a", kRelease, kDisambiguate, "" },
        // Event types: repeats and releases, never for keys sent as text.
        { "Ctrl+a", kRepeat, kEvents, "\x1b[97;5:2u" },
        { "Ctrl+a", kRelease, kEvents, "\x1b[97;5:3u" },
        { "F5", kRelease, kEvents, "\x1b[15;1:3~" },
        { "Up", kRelease, kEvents, "\x1b[1;1:3A" },
        { "a", kRelease, kEvents, "" },
        { "Enter", kRelease, kEvents, "" },
        // All keys as events, modifier keys included, each with its own bit while down.
        { "a", kPress, kAll, "\x1b[97u" },
        { "A", kPress, kAll, "\x1b[97;2u" },
        { "Enter", kPress, kAll, "\x1b[13u" },
        { "a", kRelease, kAll, "\x1b[97;1:3u" },
        { "Ctrl", kPress, kAll, "\x1b[57442;5u" },
        { "Ctrl", kRelease, kAll, "\x1b[57442;1:3u" },
        { "RCtrl", kPress, kAll, "\x1b[57448;5u" },
        { "RAlt", kPress, kAll, "\x1b[57449;3u" },
        { "Shift", kPress, kAll, "\x1b[57441;2u" },
        { "F1", kPress, kAll, "\x1b[P" },
        // Alternate keys and associated text.
        { "A", kPress, kDisambiguate | kReportAlternates, "A" },
        { "Ctrl+Shift+a", kPress, kDisambiguate | kReportAlternates, "\x1b[97:65;6u" },
        { "A", kPress, kDisambiguate | kReportAllKeys | kReportAlternates, "\x1b[97:65;2u" },
        { "A", kPress, kDisambiguate | kReportAllKeys | kReportText, "\x1b[97;2;65u" },
        { "a", kPress, kDisambiguate | kReportAllKeys | kReportText, "\x1b[97;;97u" },
        { "Ctrl+a", kPress, kDisambiguate | kReportAllKeys | kReportText, "\x1b[97;5u" },
        // Without disambiguation or all keys, the legacy encoding stays.
        { "Ctrl+a", kPress, kReportEvents, "\x01" },
        { "Ctrl+a", kRelease, kReportEvents, "" },
    };
    // Name, action and flags are printed with each mismatch.
    for (const KittyCase& c : cases)
        EXPECT_EQ(Kitty(c.name, c.action, c.flags), c.bytes)
            << c.name << " action " << int(c.action) << " flags " << c.flags;
}

// The gray keys type their character unless the program asked for the
// application keypad; kitty reporting all keys gives them numbers of their own.
TEST(KeyEncoderTest, GrayKeysFollowTheKeypadMode)
{
    // Every flag but alternates, for the row that checks a gray key's text field: KP_Add gives
    // 57413 and text 43, the code of '+'.
    constexpr unsigned kAllText = kDisambiguate | kReportEvents | kReportAllKeys | kReportText;
    struct {
        const char* name;
        Keypad keypad;
        std::string xterm;
        unsigned flags;
        std::string kitty;
    } const cases[] = {
        { "KP_Add", Keypad::Numeric, "+", kDisambiguate, "+" },
        { "KP_Add", Keypad::Application, "\x1bOk", kAllText, "\x1b[57413;;43u" },
        { "KP_Subtract", Keypad::Application, "\x1bOm", kReportAllKeys, "\x1b[57412u" },
        { "KP_Multiply", Keypad::Application, "\x1bOj", kReportAllKeys, "\x1b[57411u" },
        { "KP_Divide", Keypad::Numeric, "/", kReportAllKeys, "\x1b[57410u" },
        { "Ctrl+KP_Add", Keypad::Application, "\x1bO5k", kDisambiguate, "\x1b[57413;5u" },
        { "Alt+KP_Subtract", Keypad::Numeric, "\x1b-", kReportAllKeys, "\x1b[57412;3u" },
    };
    // Each row feeds one parsed key to both encoders under the same keypad mode: xterm follows the
    // mode, kitty with kReportAllKeys gives the gray key its own number whatever the mode, and
    // with kDisambiguate alone an unmodified press stays legacy text.
    for (const auto& c : cases) {
        std::optional<TermKey> key = ParseKey(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(XtermBytes(*key, CursorKeys::Normal, c.keypad), c.xterm) << c.name;
        EXPECT_EQ(
            KittyBytes(*key, KeyAction::Press, c.flags, CursorKeys::Normal, c.keypad), c.kitty)
            << c.name << " flags " << c.flags;
    }
}

// "RCtrl+x" shows the right Ctrl key number 57448 in both of its events, and "A" under
// kDisambiguate | kReportEvents sends only the letter: the Shift key is not reported without
// kReportAllKeys and the text key has no release.
TEST(KeyEncoderTest, KittyStrokeWrapsTheKeyInItsModifiers)
{
    // Expected strings read as Ctrl down, key down, key up, Ctrl up; with kDisambiguate alone the
    // modifier events and the release vanish.
    constexpr unsigned kAll = kDisambiguate | kReportEvents | kReportAllKeys;
    struct {
        const char* name;
        unsigned flags;
        std::string bytes;
    } const cases[] = {
        { "Ctrl+Left", kAll, "\x1b[57442;5u\x1b[1;5D\x1b[1;5:3D\x1b[57442;1:3u" },
        { "Ctrl+Left", kDisambiguate, "\x1b[1;5D" },
        { "Ctrl+Shift+a", kAll,
            "\x1b[57442;5u\x1b[57441;6u\x1b[97;6u\x1b[97;6:3u\x1b[57441;5:3u\x1b[57442;1:3u" },
        { "RCtrl+x", kAll, "\x1b[57448;5u\x1b[120;5u\x1b[120;5:3u\x1b[57448;1:3u" },
        { "Ctrl", kAll, "\x1b[57442;5u\x1b[57442;1:3u" },
        { "A", kDisambiguate | kReportEvents, "A" },
    };
    for (const auto& c : cases) {
        std::optional<TermKey> key = ParseKey(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(KittyStroke(*key, c.flags, CursorKeys::Normal), c.bytes)
            << c.name << " flags " << c.flags;
    }
}

} // namespace
} // namespace e2e
