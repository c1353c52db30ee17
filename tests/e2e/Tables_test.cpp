// Highlighting, associations, colour schemes and palette entries through
// the real program: each editor changes what the panels show or do at once.
#include "ConfigFile.h"
#include "VantorSession.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

std::string Config(TermSession& s) { return ReadSettings(s.ConfigDir()); }

// The attribute of the first cell of `name` in the left panel, or -1 while
// the name is not shown there.
int AttrOf(VantorSession& v, const std::string& name)
{
    ScreenPicture picture = v.S().Snapshot();
    int half = v.S().Cols() / 2;
    for (int row = 1; row < v.S().Rows() - 2; ++row) {
        std::string text;
        for (int col = 1; col < half; ++col)
            text += picture.Cell(row, col).text;
        if (text.starts_with(name))
            return picture.Cell(row, 1).Attr();
    }
    return -1;
}

::testing::AssertionResult Gone(TermSession& s, const std::string& text)
{
    return s.WaitUntil(
        [&] { return s.ScreenText().find(text) == std::string::npos; }, text + " gone");
}

// Right then Enter in the colour dialog: the next foreground colour.
::testing::AssertionResult ChooseNextColour(TermSession& s)
{
    if (auto shown = s.WaitForText("Foreground"); !shown)
        return shown;
    s.Press("Right");
    s.Press("Enter");
    return Gone(s, "Foreground");
}

TEST(Tables, AHighlightingRuleColoursTheNamesItMatches)
{
    VantorSession v;
    v.MakeFile("app.log");
    v.MakeFile("plain.txt");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(s.WaitUntil([&] { return AttrOf(v, "app.log") >= 0; }, "app.log listed"));
    int plain = AttrOf(v, "plain.txt");
    ASSERT_EQ(AttrOf(v, "app.log"), plain);
    s.Press("F9");
    s.Type("cg");
    ASSERT_TRUE(s.WaitForText("Ins Enter Del"));
    // A new rule after the built-in ones, typed in lower case.
    s.Press("End");
    s.Press("Insert");
    ASSERT_TRUE(s.WaitForText("Highlighting rule"));
    s.Type("*.log");
    s.Press("Tab");
    s.Press("Tab");
    s.Type("l");
    ASSERT_TRUE(ChooseNextColour(s));
    s.Type("o");
    ASSERT_TRUE(s.WaitForText("│ *.LOG"));
    s.Press("Esc");
    ASSERT_TRUE(Gone(s, "Ins Enter Del"));
    ASSERT_TRUE(s.WaitUntil(
        [&] { return AttrOf(v, "app.log") != plain && AttrOf(v, "plain.txt") == plain; },
        "app.log in the rule's colour"));
    EXPECT_TRUE(v.Quit());
    EXPECT_NE(Config(s).find("sz:\"*.LOG\""), std::string::npos) << Config(s);
}

TEST(Tables, AViewAssociationRunsItsCommandOnF3)
{
    VantorSession v;
    v.MakeFile("notes.md", "# notes\n");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    s.Press("F9");
    s.Type("cv");
    ASSERT_TRUE(s.WaitForText("View associations"));
    s.Press("Insert");
    ASSERT_TRUE(s.WaitForText("Command:"));
    s.Type("*.md");
    s.Press("Tab");
    s.Type("echo viewing %f");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("│ *.MD"));
    s.Press("Esc");
    ASSERT_TRUE(Gone(s, "View associations"));
    s.Press("Down");
    s.Press("F3");
    ASSERT_TRUE(s.WaitForOutput("viewing notes.md"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
    EXPECT_NE(Config(s).find("ViewCmd0 = sz:\"echo viewing %f\""), std::string::npos);
}

// A palette entry changes the panels at once; a scheme made from the
// colours in use keeps the change, and switching back to the first scheme
// brings its colours back.
TEST(Tables, PaletteEntriesAndColourSchemesRecolourThePanels)
{
    VantorSession v;
    v.MakeFile("file.txt");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    ASSERT_TRUE(s.WaitUntil([&] { return AttrOf(v, "file.txt") >= 0; }, "file.txt listed"));
    int original = AttrOf(v, "file.txt");
    // Options, Colour schemes, Insert: the new scheme "Dark".
    s.Press("F9");
    s.Type("os");
    ASSERT_TRUE(s.WaitForText("Enter Ins Del"));
    s.Press("Insert");
    ASSERT_TRUE(s.WaitForText("New colour scheme"));
    s.Type("Dark");
    s.Press("Enter");
    ASSERT_TRUE(Gone(s, "Enter Ins Del"));
    // Options, Colours, Panels, Background.
    s.Press("F9");
    s.Type("oopb");
    ASSERT_TRUE(ChooseNextColour(s));
    ASSERT_TRUE(s.WaitUntil([&] { return AttrOf(v, "file.txt") != original; }, "new colours"));
    int changed = AttrOf(v, "file.txt");
    // Choosing a colour leaves the menus open, for the next colour; each Esc
    // closes one.
    for (const char* menu : { "Column headings", "Message boxes", "Panel settings" }) {
        s.Press("Esc");
        ASSERT_TRUE(Gone(s, menu));
    }
    // Back to "Colors", the first scheme.
    s.Press("F9");
    s.Type("os");
    ASSERT_TRUE(s.WaitForText("Enter Ins Del"));
    s.Press("Home");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitUntil([&] { return AttrOf(v, "file.txt") == original; }, "the old colours"));
    // And to "Dark" again.
    s.Press("F9");
    s.Type("os");
    ASSERT_TRUE(s.WaitForText("Enter Ins Del"));
    s.Press("End");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitUntil([&] { return AttrOf(v, "file.txt") == changed; }, "Dark's colours"));
    EXPECT_TRUE(v.Quit());
    std::string config = Config(s);
    for (const char* line :
        { "numCSchemes = dw:2", "CScheme1 = sz:\"Dark\"", "Scheme = sz:\"Dark\"", "[Dark]" })
        EXPECT_NE(config.find(line), std::string::npos) << line << " in\n" << config;
}

} // namespace
} // namespace e2e
