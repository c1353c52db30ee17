// The program in each of its languages at 80 x 25: the menu bar, every
// drop-down menu of it, the key bar and a dialog show the language file's
// texts whole, and the splitter's menu item and dialog follow the language.
// The expected texts are read from the language files themselves.
#include "ConfigFile.h"
#include "VantorSession.h"
#include "kit/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// What a language file says about the screen.
struct Language {
    std::string file; // LangGerman.lng
    // The menu bar's items, each with the items of its drop-down menu.
    std::vector<std::pair<std::string, std::vector<std::string>>> menus;
    std::vector<std::string> hotKeys; // of the menu bar's items
    std::vector<std::string> keyBar; // the labels of F1 to F10
    std::string makeDirectoryTitle; // dialog 103
    std::string makeDirectoryLabel;
    std::string quitQuestion; // string 1010
    std::string yes; // string 106
};

// A text as shown: escapes resolved, without the hot-key mark, the part
// after a tab (the key) joined with a blank.
std::string Shown(std::string text)
{
    std::string shown;
    bool marked = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            shown += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else if (c == '~' && !marked) {
            marked = true;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Reads the few things the test needs from the file's lines: menu 1's
// items two levels deep, strings 1010, 1020 and 106, dialog 103.
Language Read(const std::string& name)
{
    Language language { name, {}, {}, {}, {}, {}, {}, {} };
    std::ifstream in(testkit::SourcePath("lang/" + name));
    static const std::regex quoted("\"((?:[^\"\\\\]|\\\\.)*)\"");
    int depth = -1; // inside menu 1: 0 = the bar, 1 = a drop-down, ...
    bool inDialog = false;
    for (std::string line; std::getline(in, line);) {
        std::string word = line.substr(
            line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '));
        std::smatch text;
        bool hasText = std::regex_search(line, text, quoted);
        std::string value = hasText ? Shown(text[1]) : "";
        if (word.starts_with("menu 1") && word.size() <= 7) {
            depth = 0;
        } else if (depth >= 0 && word.starts_with("end")) {
            --depth;
        } else if (depth >= 0 && (word.starts_with("submenu") || word.starts_with("item"))) {
            if (depth == 0) {
                language.menus.push_back({ value, {} });
                std::string raw = text[1];
                size_t mark = raw.find('~') + 1;
                size_t end = mark + 1;
                while (end < raw.size() && (raw[end] & 0xC0) == 0x80)
                    ++end;
                language.hotKeys.push_back(raw.substr(mark, end - mark));
            } else if (depth == 1)
                language.menus.back().second.push_back(value);
            if (word.starts_with("submenu"))
                ++depth;
        } else if (word.starts_with("dialog 103 ")) {
            inDialog = true;
            language.makeDirectoryTitle = value;
        } else if (inDialog && word.starts_with("Static")) {
            language.makeDirectoryLabel = value;
            inDialog = false;
        } else if (word.starts_with("1010 ")) {
            language.quitQuestion = value;
        } else if (word.starts_with("106 ")) {
            language.yes = value;
        } else if (word.starts_with("1020 ")) {
            language.keyBar = Split(value, '\n');
            language.keyBar.resize(10);
        }
    }
    return language;
}

// A settings file that chooses the language file `file`.
std::string LanguageSettings(const std::string& file)
{
    return "VantorConfig 1\n[Main]\nLanguage = sz:\"" + file + "\"\n";
}

class Languages : public testing::TestWithParam<std::string> {
protected:
    // Starts the program with the language file chosen in its settings.
    ::testing::AssertionResult Start(VantorSession& v, const Language& language)
    {
        WriteSettings(v.S().ConfigDir(), LanguageSettings(language.file));
        return v.Start();
    }

    static bool Shows(VantorSession& v, const std::string& text)
    {
        return v.S().ScreenText().find(text) != std::string::npos;
    }

    // F10 and the language's Yes.
    static ::testing::AssertionResult Quit(VantorSession& v, const Language& language)
    {
        v.S().Press("F10");
        if (auto asked = v.S().WaitForText(language.quitQuestion); !asked)
            return asked;
        v.S().Press("Enter");
        return v.S().WaitForExit();
    }
};

TEST_P(Languages, MenusKeyBarAndDialogsShowTheirTextsWhole)
{
    const Language language = Read(GetParam());
    ASSERT_FALSE(language.menus.empty());
    VantorSession v;
    v.MakeFile("data.bin", std::string(4000, 'x'));
    ASSERT_TRUE(Start(v, language));

    // The menu bar shows every item; the key bar every label in its place.
    std::string bar = v.S().Row(0);
    for (const auto& [item, entries] : language.menus)
        EXPECT_NE(bar.find(item), std::string::npos) << item << " in " << bar;
    std::string keys = v.S().Row(-1);
    for (size_t key = 0; key < language.keyBar.size(); ++key) {
        std::string label = std::to_string(key + 1) + language.keyBar[key];
        EXPECT_NE(keys.find(label), std::string::npos) << label << " in " << keys;
    }

    // Each drop-down menu of the bar, opened in turn, shows its items
    // whole, with their keys.
    for (size_t menu = 0; menu < language.menus.size(); ++menu) {
        const auto& [item, entries] = language.menus[menu];
        v.S().Press("F9");
        v.S().Type(language.hotKeys[menu]);
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                for (const std::string& entry : entries) {
                    for (const std::string& part : Split(entry, '\t')) {
                        if (!Shows(v, part))
                            return false;
                    }
                }
                return true;
            },
            "the items of " + item));
        std::string longest = *std::max_element(entries.begin(), entries.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        v.S().Press("Escape");
        v.S().Press("Escape");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return !Shows(v, Split(longest, '\t').front()); }, item + " closed"));
    }

    // A dialog: its title and label whole.
    v.S().Press("F7");
    ASSERT_TRUE(v.S().WaitForText(language.makeDirectoryLabel));
    EXPECT_TRUE(Shows(v, " " + language.makeDirectoryTitle + " "));
    v.S().Press("Escape");
    ASSERT_TRUE(v.S().WaitUntil([&] { return !Shows(v, language.makeDirectoryLabel); }, "closed"));
    EXPECT_TRUE(Quit(v, language));
}

INSTANTIATE_TEST_SUITE_P(Lang, Languages,
    testing::Values("LangEnglish.lng", "LangRussian.lng", "LangGerman.lng"),
    [](const testing::TestParamInfo<std::string>& info) {
        return fs::path(info.param).stem().string();
    });

// The splitter picks its own texts by the name of the program's language.
TEST(SplitterLanguages, TheMenuItemAndDialogFollowTheProgramsLanguage)
{
    struct Case {
        const char* file;
        const char* item;
        const char* dialog;
        const char* label;
        const char* quitQuestion;
    };
    const Case cases[] = {
        { "LangEnglish.lng", "Split file", "File splitter", "New file name (w/o extension)",
            "Do you want to quit" },
        { "LangRussian.lng", "Разделить файл", "Разделение файла",
            "Имя нового файла (без расширения)", "Вы хотите выйти" },
        { "LangGerman.lng", "Datei teilen", "Datei teilen", "Neuer Datei Name (m/o Erweiterung)",
            "Möchten Sie Vantor beenden" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VantorSession v;
        v.MakeFile("data.bin", std::string(4000, 'x'));
        WriteSettings(v.S().ConfigDir(), LanguageSettings(c.file));
        ASSERT_TRUE(v.Start());
        v.S().Press("Down");
        v.S().Press("F11");
        ASSERT_TRUE(v.S().WaitForText(c.item));
        v.S().Press("Enter");
        ASSERT_TRUE(v.S().WaitForText(c.label));
        EXPECT_TRUE(v.S().WaitForText(" " + std::string(c.dialog) + " "));
        v.S().Press("Escape");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.S().ScreenText().find(c.label) == std::string::npos; }, "closed"));
        v.S().Press("F10");
        ASSERT_TRUE(v.S().WaitForText(c.quitQuestion));
        v.S().Press("Enter");
        EXPECT_TRUE(v.S().WaitForExit());
    }
}

} // namespace
} // namespace e2e
