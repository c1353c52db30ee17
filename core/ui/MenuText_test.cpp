// Menu item texts: the columns they take, where their hot key is, and how
// the bar and a framed list show their markers.
#include "platform/Text.h"
#include "ui/MenuText.h"

#include <gtest/gtest.h>

namespace {

using MenuText::Markers;

std::string Laid(std::string_view text, Markers markers, std::string* hot)
{
    Cell cells[16] {};
    int used = MenuText::Lay(text, markers, 1, 2, cells, 16);
    std::string out;
    for (int i = 0; i < used; ++i) {
        if (cells[i].wide == 2)
            continue;
        char utf8[4];
        out.append(utf8, Text::Encode(cells[i].ch, utf8));
        *hot += cells[i].attr == 2 ? '^' : ' ';
    }
    return out;
}

TEST(MenuText, MarkersColumnsAndHotKeys)
{
    struct Case {
        const char* text;
        int columns; // a framed list's reservation
        char32_t hotKey;
        const char* list; // shown in a framed list, and its hot keys
        const char* listHot;
        const char* bar; // shown on the bar
        const char* barHot;
    };
    const Case cases[] = {
        // A framed list splits at the tab itself; laid whole, a tab shows as
        // the mark of any control.
        { "~Open\tF3", 8, U'O', "Open\u25CBF3", "^      ", "Open\u25CBF3", "^      " },
        { "a~b~c", 5, U'b', "ab~c", " ^  ", "abc", " ^^" },
        { "end~", 4, 0, "end~", "    ", "end", "   " },
        { "~~x", 3, U'~', "~x", "^ ", "~x", "^ " },
        { "~日本", 5, U'日', "日本", "^ ", "日本", "^ " },
        { "plain", 5, 0, "plain", "     ", "plain", "     " },
        { "", 0, 0, "", "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuText::Columns(c.text), c.columns) << c.text;
        EXPECT_EQ(MenuText::HotKey(c.text), c.hotKey) << c.text;
        std::string hot;
        EXPECT_EQ(Laid(c.text, Markers::First, &hot), c.list) << c.text;
        EXPECT_EQ(hot, c.listHot) << c.text;
        hot.clear();
        EXPECT_EQ(Laid(c.text, Markers::Every, &hot), c.bar) << c.text;
        EXPECT_EQ(hot, c.barHot) << c.text;
        EXPECT_EQ(MenuText::Shown(c.text, Markers::Every), Text::Width(c.bar)) << c.text;
    }
}

} // namespace
