#include "platform/KeyDecoder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

bool operator==(const KeyEvent& a, const KeyEvent& b) { return a.value == b.value && a.ch == b.ch; }

void PrintTo(const KeyEvent& event, std::ostream* out)
{
    char text[48];
    std::snprintf(
        text, sizeof text, "{0x%08X U+%04X}", event.value, static_cast<unsigned>(event.ch));
    *out << text;
}

namespace {

constexpr uint32_t kShift = KeyEvent::kShift;
constexpr uint32_t kAlt = KeyEvent::kLeftAlt;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;
constexpr uint32_t kPasted = KeyEvent::kPasted;
constexpr uint64_t kStart = 1000;

// A key event as the decoder should deliver it.
KeyEvent K(uint8_t code, uint32_t mods = 0, char32_t ch = 0, bool down = true)
{
    uint32_t charByte = ch >= 0x80 ? 0xFF : ch;
    if ((mods & kPasted) && (ch < 0x20 || ch == 0x7F))
        charByte = 0xFF;
    KeyEvent event;
    event.value = (down ? KeyEvent::kDown : 0) | mods | uint32_t(code) << 16 | charByte << 24;
    event.ch = ch;
    return event;
}

std::vector<KeyEvent> Drain(KeyDecoder& decoder)
{
    std::vector<KeyEvent> events;
    KeyEvent event;
    while (decoder.Next(&event))
        events.push_back(event);
    return events;
}

// Everything `bytes` decode to once the ESC timeout has passed.
std::vector<KeyEvent> Decode(std::string_view bytes, TermFamily family = TermFamily::Xterm)
{
    KeyDecoder decoder(family);
    decoder.Feed(bytes, kStart);
    decoder.Tick(kStart + KeyDecoder::kEscTimeoutMs);
    return Drain(decoder);
}

// The xterm modifier parameter 2..8 as event bits.
uint32_t XtermMods(int parameter)
{
    int m = parameter - 1;
    return (m & 1 ? kShift : 0) | (m & 2 ? kAlt : 0) | (m & 4 ? kCtrl : 0);
}

struct Case {
    std::string bytes;
    std::vector<KeyEvent> events;
};

void ExpectCases(const std::vector<Case>& cases, TermFamily family = TermFamily::Xterm)
{
    for (const Case& c : cases) {
        std::string shown;
        for (unsigned char b : c.bytes)
            shown += b == 0x1B ? std::string("ESC ")
                : b < 0x20     ? "^" + std::string(1, char(b + 64)) + " "
                               : std::string(1, char(b));
        EXPECT_EQ(Decode(c.bytes, family), c.events) << "bytes: " << shown;
    }
}

struct Named {
    char final;
    uint8_t code;
};
// clang-format off
constexpr Named kLetterKeys[] = {
    {'A', Key::Up},  {'B', Key::Down}, {'C', Key::Right}, {'D', Key::Left},     {'H', Key::Home},
    {'F', Key::End}, {'P', Key::F1},   {'Q', Key::F1 + 1}, {'R', Key::F1 + 2}, {'S', Key::F1 + 3},
};
// clang-format on
struct Numbered {
    int number;
    uint8_t code;
};
// clang-format off
constexpr Numbered kTildeKeys[] = {
    {1, Key::Home},     {2, Key::Insert},   {3, Key::Delete},   {4, Key::End},      {5, Key::PgUp},
    {6, Key::PgDn},     {11, Key::F1},      {12, Key::F1 + 1},  {13, Key::F1 + 2},  {14, Key::F1 + 3},
    {15, Key::F1 + 4},  {17, Key::F1 + 5},  {18, Key::F1 + 6},  {19, Key::F1 + 7},  {20, Key::F1 + 8},
    {21, Key::F1 + 9},  {23, Key::F1 + 10}, {24, Key::F1 + 11},
};
// clang-format on

TEST(KeyDecoderXterm, CsiAndSs3KeysWithEveryModifier)
{
    std::vector<Case> cases;
    for (const Named& key : kLetterKeys) {
        cases.push_back({ std::string("\x1b[") + key.final, { K(key.code) } });
        cases.push_back({ std::string("\x1bO") + key.final, { K(key.code) } });
        for (int m = 2; m <= 8; ++m) {
            cases.push_back(
                { "\x1b[1;" + std::to_string(m) + key.final, { K(key.code, XtermMods(m)) } });
            // Older xterms and Konsole: SS3 with the modifier alone.
            cases.push_back(
                { "\x1bO" + std::to_string(m) + key.final, { K(key.code, XtermMods(m)) } });
        }
    }
    for (const Numbered& key : kTildeKeys) {
        cases.push_back({ "\x1b[" + std::to_string(key.number) + "~", { K(key.code) } });
        for (int m = 2; m <= 8; ++m)
            cases.push_back({ "\x1b[" + std::to_string(key.number) + ";" + std::to_string(m) + "~",
                { K(key.code, XtermMods(m)) } });
    }
    ExpectCases(cases);
}

TEST(KeyDecoderXterm, TabEnterBackspaceAndKeypad)
{
    ExpectCases({
        { "\t", { K(Key::Tab, 0, 9) } },
        { "\x1b[Z", { K(Key::Tab, kShift, 9) } },
        { "\r", { K(Key::Enter, 0, 13) } },
        { "\x7f", { K(Key::Backspace, 0, 8) } },
        { " ", { K(Key::Space, 0, ' ') } },
        { "\x1bOk", { K(Key::PadPlus, 0, '+') } },
        { "\x1bOm", { K(Key::PadMinus, 0, '-') } },
        { "\x1bOj", { K(Key::PadMultiply, 0, '*') } },
        { "\x1bOo", { K(Key::PadDivide, 0, '/') } },
        { "\x1bOp", { K(Key::Pad0, 0, '0') } },
        { "\x1bOy", { K(Key::Pad0 + 9, 0, '9') } },
        { "\x1bOM", { K(Key::Enter, 0, '\r') } },
        { "\x1bOE", { K(Key::Other) } },
    });
}

TEST(KeyDecoderRxvt, DollarCaretAndAtForms)
{
    struct Rxvt {
        int number;
        uint8_t code;
    };
    const Rxvt keys[] = { { 2, Key::Insert }, { 3, Key::Delete }, { 5, Key::PgUp },
        { 6, Key::PgDn }, { 7, Key::Home }, { 8, Key::End }, { 11, Key::F1 }, { 15, Key::F1 + 4 },
        { 21, Key::F1 + 9 }, { 23, Key::F1 + 10 }, { 24, Key::F1 + 11 } };
    std::vector<Case> cases;
    for (const Rxvt& key : keys) {
        std::string n = "\x1b[" + std::to_string(key.number);
        cases.push_back({ n + "~", { K(key.code) } });
        cases.push_back({ n + "$", { K(key.code, kShift) } });
        cases.push_back({ n + "^", { K(key.code, kCtrl) } });
        cases.push_back({ n + "@", { K(key.code, kCtrl | kShift) } });
        cases.push_back({ "\x1b" + n + "^", { K(key.code, kCtrl | kAlt) } });
    }
    const uint8_t arrows[] = { Key::Up, Key::Down, Key::Right, Key::Left };
    for (int i = 0; i < 4; ++i) {
        char lower = static_cast<char>('a' + i);
        char upper = static_cast<char>('A' + i);
        cases.push_back({ std::string("\x1b[") + lower, { K(arrows[i], kShift) } });
        cases.push_back({ std::string("\x1bO") + lower, { K(arrows[i], kCtrl) } });
        cases.push_back({ std::string("\x1b\x1b[") + upper, { K(arrows[i], kAlt) } });
        cases.push_back({ std::string("\x1b\x1b[") + lower, { K(arrows[i], kAlt | kShift) } });
        cases.push_back({ std::string("\x1b\x1bO") + lower, { K(arrows[i], kAlt | kCtrl) } });
    }
    // rxvt's Shift+F3..F10 are the numbers after F12; Shift+F1 and F2 look
    // like F11 and F12.
    cases.push_back({ "\x1b[25~", { K(Key::F1 + 2, kShift) } });
    cases.push_back({ "\x1b[34~", { K(Key::F1 + 9, kShift) } });
    cases.push_back({ "\x1b[25^", { K(Key::F1 + 2, kShift | kCtrl) } });
    cases.push_back({ "\x1b[34$", { K(Key::F1 + 9, kShift) } });
    ExpectCases(cases, TermFamily::Rxvt);
}

TEST(KeyDecoderLinux, ConsoleSequences)
{
    ExpectCases(
        {
            { "\x1b[[A", { K(Key::F1) } },
            { "\x1b[[B", { K(Key::F1 + 1) } },
            { "\x1b[[C", { K(Key::F1 + 2) } },
            { "\x1b[[D", { K(Key::F1 + 3) } },
            { "\x1b[[E", { K(Key::F1 + 4) } },
            { "\x1b\x1b[[A", { K(Key::F1, kAlt) } },
            { "\x1b[1~", { K(Key::Home) } },
            { "\x1b[4~", { K(Key::End) } },
            { "\x1b[G", { K(Key::Other) } },
            // Shift+F1..F8 are sent as F13..F20.
            { "\x1b[25~", { K(Key::F1, kShift) } },
            { "\x1b[26~", { K(Key::F1 + 1, kShift) } },
            { "\x1b[34~", { K(Key::F1 + 7, kShift) } },
            { "\x1b[[Z", {} },
        },
        TermFamily::Linux);
}

TEST(KeyDecoderTmux, ScreenAndTmuxSequences)
{
    ExpectCases({
        { "\x1b[1~", { K(Key::Home) } },
        { "\x1b[4~", { K(Key::End) } },
        { "\x1bOP", { K(Key::F1) } },
        { "\x1b[1;5H", { K(Key::Home, kCtrl) } },
        { "\x1b[6;3~", { K(Key::PgDn, kAlt) } },
    });
}

TEST(KeyDecoderControl, CtrlLetters)
{
    std::vector<Case> cases;
    for (char32_t letter = 'a'; letter <= 'z'; ++letter) {
        char32_t control = letter - 'a' + 1;
        if (control == 9 || control == 13)
            continue; // Tab and Enter
        cases.push_back({ std::string(1, char(control)), { K(letter, kCtrl, control) } });
        cases.push_back(
            { "\x1b" + std::string(1, char(control)), { K(letter, kCtrl | kAlt, control) } });
    }
    cases.push_back({ std::string(1, '\0'), { K(Key::Space, kCtrl) } });
    cases.push_back({ "\x1c", { K(Key::Backslash, kCtrl, 0x1C) } });
    cases.push_back({ "\x1d", { K(Key::RightBracket, kCtrl, 0x1D) } });
    cases.push_back({ "\x1f", { K(Key::Minus, kCtrl, 0x1F) } });
    ExpectCases(cases);
}

// BS is Ctrl+H unless the terminal's erase key sends it; DEL is always
// Backspace.
TEST(KeyDecoderControl, BsIsBackspaceOnlyWhereItIsTheEraseCharacter)
{
    struct Erase {
        unsigned char byte;
        KeyEvent bs;
        KeyEvent altBs;
    };
    const Erase erases[] = {
        { 0x7F, K('h', kCtrl, 8), K('h', kCtrl | kAlt, 8) },
        { 0x08, K(Key::Backspace, 0, 8), K(Key::Backspace, kAlt, 8) },
        { 0x03, K('h', kCtrl, 8), K('h', kCtrl | kAlt, 8) },
    };
    for (const Erase& erase : erases) {
        SCOPED_TRACE(erase.byte);
        KeyDecoder decoder(TermFamily::Xterm, erase.byte);
        decoder.Feed("\x08\x7f\x1b\x08", kStart);
        decoder.Tick(kStart + KeyDecoder::kEscTimeoutMs);
        EXPECT_EQ(Drain(decoder),
            (std::vector<KeyEvent> { erase.bs, K(Key::Backspace, 0, 8), erase.altBs }));
    }
}

TEST(KeyDecoderControl, AltWithKeys)
{
    std::vector<Case> cases;
    for (char32_t letter = 'a'; letter <= 'z'; ++letter) {
        cases.push_back({ "\x1b" + std::string(1, char(letter)), { K(letter, kAlt, letter) } });
        cases.push_back({ "\x1b" + std::string(1, char(letter - 32)),
            { K(letter, kAlt | kShift, letter - 32) } });
    }
    cases.push_back({ "\x1b\r", { K(Key::Enter, kAlt, 13) } });
    cases.push_back({ "\x1b\x7f", { K(Key::Backspace, kAlt, 8) } });
    cases.push_back({ "\x1b\t", { K(Key::Tab, kAlt, 9) } });
    cases.push_back({ "\x1b"
                      "1",
        { K('1', kAlt, '1') } });
    cases.push_back({ "\x1b!", { K('1', kAlt | kShift, '!') } });
    cases.push_back({ "\x1b\xc3\xa9", { K(Key::Other, kAlt, U'é') } });
    // ESC [ and ESC O alone are Alt+[ and Alt+Shift+O.
    cases.push_back({ "\x1b[", { K(Key::LeftBracket, kAlt, '[') } });
    cases.push_back({ "\x1bO", { K('o', kAlt | kShift, 'O') } });
    // ESC ] is never read as the start of a terminal reply.
    cases.push_back({ "\x1b]", { K(Key::RightBracket, kAlt, ']') } });
    cases.push_back({ "\x1bP", { K('p', kAlt | kShift, 'P') } });
    ExpectCases(cases);
}

TEST(KeyDecoderControl, TypedPunctuationUsesUsKeys)
{
    ExpectCases({
        { "a", { K('a', 0, 'a') } },
        { "Z", { K('z', kShift, 'Z') } },
        { "5", { K('5', 0, '5') } },
        { "%", { K('5', kShift, '%') } },
        { ";", { K(Key::Semicolon, 0, ';') } },
        { ":", { K(Key::Semicolon, kShift, ':') } },
        { "?", { K(Key::Slash, kShift, '?') } },
        { "~", { K(Key::Grave, kShift, '~') } },
        { "\"", { K(Key::Apostrophe, kShift, '"') } },
        { "|", { K(Key::Backslash, kShift, '|') } },
    });
}

class KeyDecoderTiming : public ::testing::Test {
protected:
    KeyDecoder m_decoder;
};

TEST_F(KeyDecoderTiming, LoneEscWaitsForTheTimeout)
{
    m_decoder.Feed("\x1b", kStart);
    EXPECT_EQ(m_decoder.WaitMs(kStart), KeyDecoder::kEscTimeoutMs);
    m_decoder.Tick(kStart + KeyDecoder::kEscTimeoutMs - 1);
    EXPECT_TRUE(Drain(m_decoder).empty());
    EXPECT_EQ(m_decoder.WaitMs(kStart + 10), KeyDecoder::kEscTimeoutMs - 10);
    m_decoder.Tick(kStart + KeyDecoder::kEscTimeoutMs);
    EXPECT_EQ(Drain(m_decoder), std::vector<KeyEvent> { K(Key::Esc, 0, 0x1B) });
    EXPECT_EQ(m_decoder.WaitMs(kStart + 100), -1);
}

TEST_F(KeyDecoderTiming, EscThenKeyWithinTheTimeoutIsAlt)
{
    m_decoder.Feed("\x1b", kStart);
    m_decoder.Tick(kStart + 10);
    m_decoder.Feed("x", kStart + 10);
    EXPECT_EQ(Drain(m_decoder), std::vector<KeyEvent> { K('x', kAlt, 'x') });
}

TEST_F(KeyDecoderTiming, EscThenKeyAfterTheTimeoutAreTwoKeys)
{
    m_decoder.Feed("\x1b", kStart);
    m_decoder.Tick(kStart + 100);
    m_decoder.Feed("x", kStart + 100);
    EXPECT_EQ(Drain(m_decoder), (std::vector<KeyEvent> { K(Key::Esc, 0, 0x1B), K('x', 0, 'x') }));
}

TEST_F(KeyDecoderTiming, EscEscIsEscTwice)
{
    m_decoder.Feed("\x1b\x1b", kStart);
    EXPECT_TRUE(Drain(m_decoder).empty());
    m_decoder.Tick(kStart + KeyDecoder::kEscTimeoutMs);
    EXPECT_EQ(
        Drain(m_decoder), (std::vector<KeyEvent> { K(Key::Esc, 0, 0x1B), K(Key::Esc, 0, 0x1B) }));
}

TEST_F(KeyDecoderTiming, SequenceSplitAcrossReads)
{
    m_decoder.Feed("\x1b[1;", kStart);
    m_decoder.Tick(kStart + 5);
    EXPECT_TRUE(Drain(m_decoder).empty());
    m_decoder.Feed("5A", kStart + 5);
    EXPECT_EQ(Drain(m_decoder), std::vector<KeyEvent> { K(Key::Up, kCtrl) });
}

TEST_F(KeyDecoderTiming, IncompleteSequenceIsDroppedAtTheTimeout)
{
    m_decoder.Feed("\x1b[12", kStart);
    m_decoder.Tick(kStart + KeyDecoder::kEscTimeoutMs);
    EXPECT_TRUE(Drain(m_decoder).empty());
    m_decoder.Feed("~x", kStart + 100);
    EXPECT_EQ(
        Drain(m_decoder), (std::vector<KeyEvent> { K(Key::Grave, kShift, '~'), K('x', 0, 'x') }));
}

TEST(KeyDecoderText, Utf8Characters)
{
    ExpectCases({
        { "\xc3\xa9", { K(Key::Other, 0, U'é') } },
        { "\xc3\x89", { K(Key::Other, kShift, U'É') } },
        { "\xd0\x96", { K(Key::Other, kShift, U'Ж') } },
        { "\xe2\x82\xac", { K(Key::Other, 0, U'€') } },
        { "\xf0\x9f\x98\x80", { K(Key::Other, 0, U'😀') } },
        // Invalid bytes are dropped; what follows them still counts.
        { "\xff"
          "a",
            { K('a', 0, 'a') } },
        { "\xc3(", { K('9', kShift, '(') } },
        { "\x80\xbf", {} },
        { "\xc0\xaf", {} },
        { "\xed\xa0\x80", {} },
        { "\xf4\x90\x80\x80", {} },
        { "\xc2\x85", {} },
        { "\xe2\x82", {} },
    });
}

TEST(KeyDecoderText, Utf8SplitAcrossReads)
{
    KeyDecoder decoder;
    decoder.Feed("\xf0\x9f", kStart);
    decoder.Feed("\x98", kStart + 1);
    EXPECT_TRUE(Drain(decoder).empty());
    decoder.Feed("\x80", kStart + 2);
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent> { K(Key::Other, 0, U'😀') });
}

std::string Kitty(const std::string& body) { return "\x1b[" + body + "u"; }

TEST(KeyDecoderKitty, ModifierPressAndRelease)
{
    constexpr uint32_t kRCtrl = KeyEvent::kRightCtrl;
    constexpr uint32_t kRAlt = KeyEvent::kRightAlt;
    ExpectCases({
        { Kitty("57441;2"), { K(Key::Shift, kShift) } },
        { Kitty("57441;1:3"), { K(Key::Shift, 0, 0, false) } },
        { Kitty("57447;2") + Kitty("57447;2:3"),
            { K(Key::Shift, kShift), K(Key::Shift, 0, 0, false) } },
        { Kitty("57442;5"), { K(Key::Ctrl, kCtrl) } },
        { Kitty("57442;5:3"), { K(Key::Ctrl, 0, 0, false) } },
        { Kitty("57448;5"), { K(Key::RightCtrl, kRCtrl) } },
        { Kitty("57448;5:3"), { K(Key::RightCtrl, 0, 0, false) } },
        { Kitty("57443;3"), { K(Key::Alt, kAlt) } },
        { Kitty("57443;1:3"), { K(Key::Alt, 0, 0, false) } },
        { Kitty("57449;3"), { K(Key::RightAlt, kRAlt) } },
        { Kitty("57449;3:3"), { K(Key::RightAlt, 0, 0, false) } },
        // A key pressed while the right Ctrl is held carries the right bit.
        { Kitty("57448;5") + Kitty("97;5"), { K(Key::RightCtrl, kRCtrl), K('a', kRCtrl, 1) } },
        // Both Shifts: releasing one leaves Shift held.
        { Kitty("57441;2") + Kitty("57447;2") + Kitty("57441;2:3"),
            { K(Key::Shift, kShift), K(Key::Shift, kShift), K(Key::Shift, kShift, 0, false) } },
        // Releasing right Ctrl while the left is held.
        { Kitty("57442;5") + Kitty("57448;5") + Kitty("57448;5:3"),
            { K(Key::Ctrl, kCtrl), K(Key::RightCtrl, kCtrl | kRCtrl),
                K(Key::RightCtrl, kCtrl, 0, false) } },
        // Caps Lock and Num Lock come as lock bits.
        { Kitty("57441;66"), { K(Key::Shift, kShift | KeyEvent::kCapsLock) } },
        { Kitty("57399;129;48"), { K(Key::Pad0, KeyEvent::kNumLock, '0') } },
    });
}

TEST(KeyDecoderKitty, KeysWithModifiers)
{
    ExpectCases({
        { Kitty("97;;97"), { K('a', 0, 'a') } },
        { Kitty("97"), { K('a', 0, 'a') } },
        { Kitty("97:65;2;65"), { K('a', kShift, 'A') } },
        { Kitty("97:65;2"), { K('a', kShift, 'A') } },
        { Kitty("97;5"), { K('a', kCtrl, 1) } },
        { Kitty("97;6"), { K('a', kCtrl | kShift, 1) } },
        { Kitty("97;3"), { K('a', kAlt, 'a') } },
        { Kitty("97;7"), { K('a', kAlt | kCtrl, 1) } },
        { Kitty("97;1:3"), {} },
        { Kitty("97;1:2;97"), { K('a', 0, 'a') } },
        { Kitty("13"), { K(Key::Enter, 0, 13) } },
        { Kitty("13;5"), { K(Key::Enter, kCtrl, 0x0A) } },
        { Kitty("9;5"), { K(Key::Tab, kCtrl, 9) } },
        { Kitty("91;5"), { K(Key::LeftBracket, kCtrl, 0x1B) } },
        { Kitty("27"), { K(Key::Esc, 0, 0x1B) } },
        { Kitty("127;5"), { K(Key::Backspace, kCtrl, 0x7F) } },
        { Kitty("49:33;2;33"), { K('1', kShift, '!') } },
        // A Cyrillic layout: the key's US place gives the code.
        { Kitty("1092::97;;1092"), { K('a', 0, U'ф') } },
        { Kitty("1092::97;5"), { K('a', kCtrl, 1) } },
        { Kitty("1092;;1092"), { K(Key::Other, 0, U'ф') } },
        { Kitty("57413;;43"), { K(Key::PadPlus, 0, '+') } },
        { Kitty("57414"), { K(Key::Enter, 0, 13) } },
        { Kitty("57358"), { K(Key::Other) } },
        { Kitty("57358;1:3"), {} },
        { Kitty("57444;9"), { K(Key::Other) } },
        { "\x1b[1;5A", { K(Key::Up, kCtrl) } },
        { "\x1b[1;5:3A", {} },
        { "\x1b[15;2:2~", { K(Key::F1 + 4, kShift) } },
        { "\x1b[3;1:3~", {} },
        // Nonsense numbers are dropped.
        { Kitty("1114112"), {} },
        { Kitty("55296"), {} },
        { Kitty("3;5"), {} },
        { Kitty("99999999999999"), {} },
    });
}

TEST(KeyDecoderXterm, ModifyOtherKeys)
{
    ExpectCases({
        { "\x1b[27;5;13~", { K(Key::Enter, kCtrl, 0x0A) } },
        { "\x1b[27;5;9~", { K(Key::Tab, kCtrl, 9) } },
        { "\x1b[27;5;91~", { K(Key::LeftBracket, kCtrl, 0x1B) } },
        { "\x1b[27;6;65~", { K('a', kCtrl | kShift, 1) } },
        { "\x1b[27;3;97~", { K('a', kAlt, 'a') } },
        { "\x1b[27;2;32~", { K(Key::Space, kShift, ' ') } },
        { "\x1b[27;5;49~", { K('1', kCtrl) } },
        { "\x1b[13;5u", { K(Key::Enter, kCtrl, 0x0A) } },
        { "\x1b[65;6u", { K('a', kCtrl | kShift, 1) } },
    });
}

TEST(KeyDecoderPaste, ControlCharactersArriveAsText)
{
    ExpectCases({
        { "\x1b[200~ab\r\tc\x1b[201~x",
            { K('a', kPasted, 'a'), K('b', kPasted, 'b'), K(Key::Other, kPasted, '\r'),
                K(Key::Other, kPasted, '\t'), K('c', kPasted, 'c'), K('x', 0, 'x') } },
        // Key sequences inside a paste are text too.
        { "\x1b[200~\x1b[A\x1b[201~",
            { K(Key::Other, kPasted, 0x1B), K(Key::LeftBracket, kPasted, '['),
                K('a', kPasted | kShift, 'A') } },
        { "\x1b[200~\xc3\xa9\n\x7f\x1b[201~",
            { K(Key::Other, kPasted, U'é'), K(Key::Other, kPasted, '\n'),
                K(Key::Other, kPasted, 0x7F) } },
        { "\x1b[200~\x1b[201~\r", { K(Key::Enter, 0, 13) } },
    });
}

TEST(KeyDecoderPaste, EndMarkerSplitAcrossReads)
{
    KeyDecoder decoder;
    decoder.Feed("\x1b[200~a", kStart);
    decoder.Feed("\xc3", kStart + 1);
    decoder.Feed("\xa9\x1b[2", kStart + 2);
    decoder.Tick(kStart + 100);
    EXPECT_TRUE(decoder.InPaste());
    decoder.Feed("01~\r", kStart + 100);
    EXPECT_EQ(Drain(decoder),
        (std::vector<KeyEvent> {
            K('a', kPasted, 'a'), K(Key::Other, kPasted, U'é'), K(Key::Enter, 0, 13) }));
}

TEST(KeyDecoderPaste, MissingEndMarkerEndsThePasteAfterAPause)
{
    KeyDecoder decoder;
    decoder.Feed("\x1b[200~a\r", kStart);
    decoder.Tick(kStart + KeyDecoder::kPasteIdleMs - 1);
    EXPECT_TRUE(decoder.InPaste());
    EXPECT_EQ(decoder.WaitMs(kStart), KeyDecoder::kPasteIdleMs);
    decoder.Feed("\x1b[20", kStart + 10);
    decoder.Tick(kStart + 10 + KeyDecoder::kPasteIdleMs);
    EXPECT_FALSE(decoder.InPaste());
    decoder.Feed("\r", kStart + 5000);
    EXPECT_EQ(Drain(decoder),
        (std::vector<KeyEvent> {
            K('a', kPasted, 'a'), K(Key::Other, kPasted, '\r'), K(Key::Enter, 0, 13) }));
}

TEST(KeyDecoderReplies, QueryRepliesAreConsumed)
{
    KeyDecoder decoder;
    decoder.Feed("\x1b[?31ux\x1b[?62;22c", kStart);
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent> { K('x', 0, 'x') });
    EXPECT_TRUE(decoder.KittyReplied());
    EXPECT_TRUE(decoder.DeviceAttributesReplied());
    decoder.ClearReplies();
    decoder.Feed("\x1b[?1;2c", kStart);
    EXPECT_FALSE(decoder.KittyReplied());
    EXPECT_TRUE(decoder.DeviceAttributesReplied());
    decoder.Feed("\x1b[>1;4000;29c\x1b[?2004;1$y", kStart);
    EXPECT_TRUE(Drain(decoder).empty());
}

TEST(KeyDecoderUnknown, DroppedWhole)
{
    std::string overlong = "\x1b[" + std::string(300, '1') + "~x";
    ExpectCases({
        { "\x1b[99~x", { K('x', 0, 'x') } },
        { "\x1b[1;5zx", { K('x', 0, 'x') } },
        { "\x1b[201~x", { K('x', 0, 'x') } },
        { "\x1b[12;34;56;78;90;12;34;56;78;90wx", { K('x', 0, 'x') } },
        { "\x1b[1 qx", { K('x', 0, 'x') } },
        { "\x1bOzx", { K('x', 0, 'x') } },
        { "\x1b[<0;10;20Mx", { K('x', 0, 'x') } },
        { "\x1b[M !!x", { K('x', 0, 'x') } },
        { overlong, { K('x', 0, 'x') } },
        // A sequence broken by a new one: the broken part is dropped.
        { "\x1b[1;5\x1b[B", { K(Key::Down) } },
        { "\x1b[12\x01x", { K('x', 0, 'x') } },
        { "\x1b[1\xc3\xa9x", { K('x', 0, 'x') } },
    });
}

TEST(KeyDecoderUnknown, OverlongSequenceSplitAcrossReads)
{
    KeyDecoder decoder;
    decoder.Feed("\x1b[1;2;3;4;5;6;7;8;9;0;", kStart);
    for (int i = 0; i < 50; ++i)
        decoder.Feed(std::string(20, '7') + ";", kStart + i);
    EXPECT_TRUE(Drain(decoder).empty());
    decoder.Feed(";42~y", kStart + 60);
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent> { K('y', 0, 'y') });
}

} // namespace
