// Test helpers for menus, the key bar and the clock: item lists built in
// place, a language with the texts the menus load, and rows of the
// terminal's picture.
#pragma once

#include "res/ResCore.h"
#include "res/ResRegistry.h"
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"
#include "ui/VMenu.h"
#include "vantor/CodePage.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace menutest {

// An item list that owns its records: items are added in order, a nested
// list is another MenuList that must outlive this one.
class MenuList {
public:
    explicit MenuList(const char* title = nullptr)
        : m_title(title)
    { }

    MenuList& Item(uint32_t value, const char* text, uint32_t flags = 0)
    {
        m_items.push_back(ResMenuItem { value, flags, nullptr, Keep(text) });
        return *this;
    }
    MenuList& Separator() { return Item(0, nullptr, VMenu::kItemSeparator); }
    MenuList& Submenu(uint32_t value, const char* text, MenuList& items, uint32_t flags = 0)
    {
        m_items.push_back(
            ResMenuItem { value, flags | VMenu::kItemSubmenu, items.Get(), Keep(text) });
        return *this;
    }
    ResMenu* Get()
    {
        m_list = ResMenu { static_cast<int32_t>(m_items.size()), Keep(m_title), m_items.data() };
        return &m_list;
    }

private:
    char* Keep(const char* text)
    {
        if (text == nullptr)
            return nullptr;
        return m_texts.emplace_back(text).data();
    }

    const char* m_title;
    std::deque<std::string> m_texts;
    std::vector<ResMenuItem> m_items;
    ResMenu m_list {};
};

// The current language while the object lives: string 1149 and menu 7.
class TestLanguage {
public:
    TestLanguage()
    {
        m_module = ResLoadLanguageText("menus.lng",
            "strings\n 1 \"English\"\n 1149 \"Screens\"\nend\n"
            "menu 7 \"Tools\"\n item 1 \"~One\"\n submenu 2 \"~Two\"\n"
            "  item 3 \"~Three\"\n end\n separator\n item 4 \"~Four\" 0x2000\nend\n");
        m_previous = ResSetLanguage(m_module);
    }
    ~TestLanguage()
    {
        ResSetLanguage(m_previous);
        ResFreeLanguage(m_module);
    }
    ResModule Module() const { return m_module; }

private:
    ResModule m_module = 0;
    ResModule m_previous = 0;
};

// Row `y` of a picture taken with RecordingConsole::Text or Attrs.
inline std::string Row(const std::string& picture, int y)
{
    size_t start = 0;
    for (int i = 0; i < y && start != std::string::npos; ++i) {
        start = picture.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return "";
    return picture.substr(start, picture.find('\n', start) - start);
}

// Cells [from, from + count) of a row of Text (count in characters).
inline std::string Cut(const std::string& row, int from, int count)
{
    std::u32string wide;
    for (size_t at = 0; at < row.size();) {
        Text::Char c = Text::Decode(std::string_view(row).substr(at));
        wide += c.ch;
        at += c.size;
    }
    std::string out;
    for (char32_t ch : wide.substr(from, count)) {
        char utf8[4];
        out.append(utf8, Text::Encode(ch, utf8));
    }
    return out;
}

inline uitest::RecordingConsole& Terminal()
{
    return dynamic_cast<uitest::RecordingConsole&>(Console());
}

// A key that types a character.
inline KeyEvent Typed(char32_t ch)
{
    uint8_t byte = ch < 0x80 ? static_cast<uint8_t>(ch) : 0xFF;
    uint8_t code = ch < 0x80 ? static_cast<uint8_t>(ch) : Key::Other;
    return KeyEvent { uitest::KeyValue(code, 0, byte), ch };
}

inline KeyEvent Press(uint8_t code, uint32_t mods = 0)
{
    return KeyEvent { uitest::KeyValue(code, mods), 0 };
}

// A desktop with a background of dots under the windows a test builds.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::Hooks() = {};
        ColDefaultPalette();
    }

    // Runs `body` on the desktop; `background` is its bottom window.
    void OnDesktop(const std::function<void()>& body)
    {
        uitest::RunDesktop([&] {
            VRec screen;
            VDesktop::GetPos(&screen);
            background.Create("", screen, nullptr, VWnd::kVisible, 0);
            body();
        });
    }

    void Snapshot()
    {
        text = Terminal().Text();
        attrs = Terminal().Attrs();
    }

    // The attributes of `count` cells of row `y` from column `x`.
    std::string AttrsAt(int y, int x, int count) const
    {
        return Row(attrs, y).substr(static_cast<size_t>(x) * 3, static_cast<size_t>(count) * 3 - 1);
    }

    uitest::TestWindow background { nullptr, U'.' };
    std::string text;
    std::string attrs;
};

} // namespace menutest
