// The settings dialogs through the real program: each changes what it says
// at once, refuses numbers it cannot take, and the change is in the
// configuration file for the next start.
#include "ConfigFile.h"
#include "VantorSession.h"
#include "kit/ProgramCopy.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kTopLeft = "╔";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `name` in `section` of the configuration file as written
// there ("dw:1", "sz:\"text\""), or "<missing>".
std::string Stored(
    const std::string& configHome, const std::string& section, const std::string& name)
{
    std::istringstream lines(ReadSettings(configHome));
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("["))
            inside = line == "[" + section + "]";
        else if (inside && line.starts_with(name + " = "))
            return line.substr(name.size() + 3);
    }
    return "<missing>";
}

// Texts only the settings dialogs show (the menu shows their titles too).
const char* const kInterface = "Menu bar always shown";
const char* const kSystem = "Save the settings at exit";
const char* const kPanels = "Show hidden and system files";
const char* const kConfirmations = "Ask before";

// Opens an item of the menu bar's Options menu by its hot key and waits for
// a text of its dialog.
::testing::AssertionResult OpenOption(TermSession& s, const char* hotKey, const char* text)
{
    s.Press("F9");
    s.Type("o");
    s.Type(hotKey);
    return s.WaitForText(text);
}

::testing::AssertionResult Closed(TermSession& s, const std::string& title)
{
    return s.WaitUntil(
        [&] { return s.ScreenText().find(title) == std::string::npos; }, title + " closed");
}

// A second run with the first one's configuration.
std::unique_ptr<VantorSession> Restart(VantorSession& first, TermOptions options = {})
{
    auto second = std::make_unique<VantorSession>(options);
    second->S().SetEnv("XDG_CONFIG_HOME", first.S().ConfigDir());
    second->S().SetCwd(first.Work());
    return second;
}

TEST(Settings, InterfaceSwitchesLayTheScreenOutAgainAndAreKept)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    int last = s.Rows() - 1;
    ASSERT_TRUE(OpenOption(s, "i", kInterface));
    // Menu bar, clock and key bar off, one after the other.
    for (const char* key : { "Space", "Down", "Space", "Down", "Space", "Enter" })
        s.Press(key);
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(0, 0) == kTopLeft && s.Row(last).ends_with(">"); },
        "the panels in row 0 and the command line in the last row"));
    EXPECT_FALSE(v.ClockShown());
    EXPECT_TRUE(v.Quit());
    EXPECT_EQ(Stored(s.ConfigDir(), "Interface", "ShowMenu"), "dw:0");
    EXPECT_EQ(Stored(s.ConfigDir(), "Interface", "ShowKeyBar"), "dw:0");

    std::unique_ptr<VantorSession> again = Restart(v);
    TermSession& t = again->S();
    ASSERT_TRUE(t.Start({ "-q" }));
    ASSERT_TRUE(
        t.WaitUntil([&] { return again->At(0, 0) == kTopLeft && t.Row(last).ends_with(">"); },
            "the same layout at the next start"));
    // The hidden menu bar still opens with F9; everything comes back.
    ASSERT_TRUE(OpenOption(t, "i", kInterface));
    for (const char* key : { "Space", "Down", "Space", "Down", "Space", "Enter" })
        t.Press(key);
    ASSERT_TRUE(t.WaitUntil(
        [&] {
            return again->ClockShown() && t.Row(last).starts_with("1")
                && again->At(1, 0) == kTopLeft;
        },
        "menu bar, clock and key bar back"));
    EXPECT_NE(t.Row(0).find("Options"), std::string::npos) << t.Row(0);
    EXPECT_TRUE(again->Quit());
}

TEST(Settings, NumberFieldsRefuseWhatIsNotANumberInRange)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(OpenOption(s, "y", kSystem));
    // The saver's delay follows the two check boxes; typing replaces it.
    s.Press("Tab");
    const std::string refused = "Type a whole number from 1 to 86400.";
    for (const char* typed : { "12x", "0", " ", "99999999999" }) {
        SCOPED_TRACE(typed);
        s.Type(typed);
        s.Press("Enter");
        ASSERT_TRUE(s.WaitForText(refused));
        s.Press("Enter");
        ASSERT_TRUE(Closed(s, refused));
    }
    s.Type("300");
    s.Press("Tab");
    s.Press("Space"); // the kernel's copy call, written at once
    s.Press("Enter");
    ASSERT_TRUE(Closed(s, kSystem));
    ASSERT_TRUE(OpenOption(s, "y", kSystem));
    EXPECT_NE(s.ScreenText().find("300"), std::string::npos) << s.ScreenText();
    s.Press("Esc");
    ASSERT_TRUE(Closed(s, kSystem));
    EXPECT_TRUE(v.Quit());
    EXPECT_EQ(Stored(s.ConfigDir(), "Main", "SaverTime"), "dw:300");
    EXPECT_EQ(Stored(s.ConfigDir(), "Main", "ApiCopy"), "dw:1");
}

TEST(Settings, PanelOptionsAndConfirmationsTakeEffectAtOnce)
{
    VantorSession v;
    v.MakeFile(".hidden-file");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    EXPECT_EQ(s.ScreenText().find(".hidden-file"), std::string::npos);
    ASSERT_TRUE(OpenOption(s, "p", kPanels));
    s.Press("Space");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText(".hidden-file"));
    // No question at exit: the program ends on F10.
    ASSERT_TRUE(OpenOption(s, "c", kConfirmations));
    for (int i = 0; i < 4; ++i)
        s.Press("Down");
    s.Press("Space");
    s.Press("Enter");
    ASSERT_TRUE(Closed(s, kConfirmations));
    s.Press("F10");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(Stored(s.ConfigDir(), "Panels", "ShowHidden"), "dw:1");
    EXPECT_EQ(Stored(s.ConfigDir(), "Confirmations", "Exit"), "dw:0");
}

TEST(Settings, StoreNowWritesTheSettingsWhileTheProgramRuns)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(OpenOption(s, "p", kPanels));
    s.Press("Space");
    s.Press("Enter");
    ASSERT_TRUE(Closed(s, kPanels));
    s.Press("Shift+F9");
    ASSERT_TRUE(s.WaitForText("Do you want to save the current settings?"));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitUntil([&] { return Stored(s.ConfigDir(), "Panels", "ShowHidden") == "dw:1"; },
        "ShowHidden stored"));
    EXPECT_TRUE(v.Quit());
}

TEST(Settings, TheViewModeEditorChangesTheColumnsOfTheActivePanel)
{
    VantorSession v;
    v.MakeFile("file.txt", "twelve bytes");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    // Options, Edit view mode, Brief: names in three columns.
    s.Press("F9");
    s.Type("oeb");
    ASSERT_TRUE(s.WaitForText("Panel columns:"));
    // The size column with width 12, then one panel column.
    for (const char* key : { "Tab", "Tab", "Space", "Tab" })
        s.Press(key);
    s.Type("12");
    for (int i = 0; i < 21; ++i)
        s.Press("Tab");
    s.Type("7");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Type a whole number from 1 to 6."));
    s.Press("Enter");
    s.Type("1");
    s.Press("Enter");
    ASSERT_TRUE(Closed(s, "Panel columns:"));
    // One name column and a size column in the active (left) panel.
    ASSERT_TRUE(s.WaitUntil(
        [&] {
            std::string header = v.Text(2, 0, 40);
            return header.find("Size") != std::string::npos
                && header.find("Name") == header.rfind("Name");
        },
        "the header Name and Size"));
    EXPECT_NE(s.ScreenText().find("12"), std::string::npos);
    EXPECT_TRUE(v.Quit());
    EXPECT_EQ(Stored(s.ConfigDir(), "Panels", "LeftPanelView"), "dw:1");
}

TEST(Settings, ASecondLanguageReplacesTheTextsAtOnceAndAtTheNextStart)
{
    VantorSession v;
    TermSession& s = v.S();
    std::string program = testkit::CopyProgram(s.Path("program"));
    ASSERT_FALSE(program.empty());
    std::string english = ReadFile(program + "/LangEnglish.lng");
    for (auto [from, to] :
        { std::pair { "\"English\"", "\"Testish\"" }, std::pair { "\"~Options\"", "\"~Optionen\"" },
            std::pair { "Menu\\nQuit\\nPlugin", "Menu\\nEnde\\nPlugin" } }) {
        size_t at = english.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        english.replace(at, std::string(from).size(), to);
    }
    std::ofstream(program + "/LangTestish.lng") << english;
    ASSERT_TRUE(s.StartProgram(program + "/vantor", { "-q" }));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    s.Press("F9");
    s.Type("ol");
    ASSERT_TRUE(s.WaitForText("LangTestish.lng, Testish"));
    EXPECT_NE(s.ScreenText().find("LangEnglish.lng, English"), std::string::npos);
    // The files are listed by name: the test's own comes last.
    s.Press("End");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitUntil(
        [&] {
            return s.Row(0).find("Optionen") != std::string::npos
                && s.Row(-1).find("Ende") != std::string::npos;
        },
        "the new menu bar and key bar"));
    EXPECT_TRUE(v.Quit());
    EXPECT_EQ(Stored(s.ConfigDir(), "Main", "Language"), "sz:\"LangTestish.lng\"");

    std::unique_ptr<VantorSession> again = Restart(v);
    TermSession& t = again->S();
    ASSERT_TRUE(t.StartProgram(program + "/vantor", { "-q" }));
    ASSERT_TRUE(t.WaitUntil([&] { return t.Row(0).find("Optionen") != std::string::npos; },
        "the second language at the next start"));
    EXPECT_TRUE(again->Quit());
}

} // namespace
} // namespace e2e
