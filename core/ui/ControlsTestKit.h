// Test helpers for the controls and dialogs: key events, a language made
// current for the length of a test, and a host window to put controls in.
#pragma once

#include "kit/Paths.h"
#include "res/ResCore.h"
#include "res/ResRegistry.h"
#include "ui/Desktop.h"
#include "ui/OverwriteMode.h"
#include "ui/UiTestKit.h"
#include "vantor/CodePage.h"
#include "vantor/Res.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest {

// A typed character as the console delivers it: byte 3 holds it below 0x80,
// else 0xFF; ASCII letters carry their key code.
inline KeyEvent Typed(char32_t ch, uint32_t mods = 0)
{
    uint8_t byte = ch < 0x80 ? static_cast<uint8_t>(ch) : 0xFF;
    uint8_t code = ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch) : Key::Other;
    if (ch >= 'A' && ch <= 'Z')
        code = static_cast<uint8_t>(ch - 'A' + 'a');
    if (ch == ' ')
        code = Key::Space;
    return KeyEvent { KeyValue(code, mods, byte), ch };
}

// A character that came inside a bracketed paste; a control character has
// key code 0xFF and byte 0xFF.
inline KeyEvent Pasted(char32_t ch)
{
    if (ch < 0x20)
        return KeyEvent { KeyValue(Key::Other, KeyEvent::kPasted, 0xFF), ch };
    KeyEvent event = Typed(ch);
    event.value |= KeyEvent::kPasted;
    return event;
}

// A key that types nothing.
inline KeyEvent Press(uint8_t code, uint32_t mods = 0)
{
    return KeyEvent { KeyValue(code, mods), 0 };
}

// Sends every character of a UTF-8 text as a typed key.
template<typename Window> void TypeText(Window& window, std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        Text::Char c = Text::Decode(text.substr(at));
        window.OnKey(Typed(c.ch));
        at += c.size;
    }
}

// Makes a language current for the life of the object, then restores the
// one before and frees it.
class LanguageScope {
public:
    explicit LanguageScope(ResModule module)
        : m_module(module)
        , m_previous(ResGetLanguage())
    {
        EXPECT_NE(module, 0) << ResLoadError();
        ResSetLanguage(module);
    }
    ~LanguageScope()
    {
        ResSetLanguage(m_previous);
        ResFreeLanguage(m_module);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

    ResModule Module() const { return m_module; }

    // The English language file of the source tree.
    static ResModule English()
    {
        return ResLoadLanguage(testkit::SourcePath("lang/LangEnglish.lng").c_str());
    }
    static ResModule FromText(std::string_view text)
    {
        return ResLoadLanguageText("test.lng", text);
    }

private:
    ResModule m_module;
    ResModule m_previous;
};

// One row of a picture made by RecordingConsole::Text().
inline std::string Row(const std::string& picture, int row)
{
    size_t start = 0;
    for (int i = 0; i < row; ++i)
        start = picture.find('\n', start) + 1;
    return picture.substr(start, picture.find('\n', start) - start);
}

// `count` cells of row y from column x, wide characters once.
inline std::string CellText(const RecordingConsole& terminal, int x, int y, int count)
{
    std::string out;
    for (int i = x; i < x + count; ++i) {
        const Cell& cell = terminal.At(i, y);
        char utf8[4];
        if (cell.wide != 2)
            out.append(utf8, Text::Encode(cell.ch, utf8));
    }
    return out;
}

// The attributes of columns [from, from + count) of a row of Attrs().
inline std::string AttrRow(const std::string& attrs, int row, int from = 0, int count = -1)
{
    std::string line = Row(attrs, row);
    std::string out = line.substr(static_cast<size_t>(from) * 3);
    return count < 0 ? out : out.substr(0, static_cast<size_t>(count) * 3 - 1);
}

// A fresh start for every test: default palette, insert mode, no hooks.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::Hooks() = {};
        ColDefaultPalette();
        SetOverwriteMode(false);
    }

    // The terminal's picture and cursor now.
    void Snapshot()
    {
        auto& terminal = dynamic_cast<RecordingConsole&>(Console());
        text = terminal.Text();
        attrs = terminal.Attrs();
        cursor = { terminal.cursorX, terminal.cursorY, terminal.cursorSize };
    }

    struct Cursor {
        int x;
        int y;
        int size;
        bool operator==(const Cursor&) const = default;
    };

    RecordingConsole console { 20, 6 };
    std::string text;
    std::string attrs;
    Cursor cursor { -1, -1, -1 };
};

} // namespace uitest
