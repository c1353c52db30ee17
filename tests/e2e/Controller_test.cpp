// The command line and the controller through the real program: the
// screen at start, the command line's keys and built-in commands, child
// programs, the history, the panel layout keys, resizing and the layout
// stored for the next start.
#include "ConfigFile.h"
#include "VantorSession.h"
#include "kit/ProgramCopy.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

const std::string kTopLeft = "╔";
const std::string kBottomLeft = "╚";

// The left panel's width for a screen `cols` wide: the right one gets half.
int LeftWidth(int cols) { return cols - cols / 2; }

TEST(Controller, StartsInTheCurrentDirectoryWithEverythingInPlace)
{
    for (TermOptions options :
        { TermOptions { .cols = 80, .rows = 25 }, TermOptions { .cols = 200, .rows = 60 } }) {
        SCOPED_TRACE(std::to_string(options.cols) + "x" + std::to_string(options.rows));
        VantorSession v(options);
        v.MakeDir("sub");
        ASSERT_TRUE(v.Start());
        TermSession& s = v.S();
        int cols = options.cols;
        std::string menu = s.Row(0);
        for (const char* title : { "Left", "Files", "Commands", "Options", "Right" })
            EXPECT_NE(menu.find(title), std::string::npos) << menu;
        EXPECT_TRUE(v.ClockShown()) << menu;
        EXPECT_EQ(v.At(1, 0), kTopLeft);
        EXPECT_EQ(v.At(1, LeftWidth(cols)), kTopLeft);
        EXPECT_EQ(v.At(options.rows - 3, 0), kBottomLeft);
        // Both panels list the directory the program was started in.
        std::string top = s.Row(1);
        EXPECT_NE(top.find(v.Work()), top.rfind(v.Work())) << top;
        EXPECT_NE(s.ScreenText().find("sub"), std::string::npos);
        EXPECT_TRUE(s.Row(-1).starts_with("1")) << s.Row(-1);
        EXPECT_TRUE(v.Quit());
        EXPECT_TRUE(s.TerminalRestored());
    }
}

TEST(Controller, TabSwitchesTheActivePanel)
{
    VantorSession v;
    v.MakeDir("sub");
    ASSERT_TRUE(v.Start());
    v.Run("cd sub");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("sub")));
    v.S().Press("Tab");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    v.S().Press("Tab");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("sub")));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, CdAndChdirChangeTheActivePanel)
{
    VantorSession v;
    v.MakeDir("one/two");
    ASSERT_TRUE(v.Start());
    v.Run("cd one/two");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("one/two")));
    v.Run("chdir ..");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("one")));
    v.Run("CD ~");
    ASSERT_TRUE(v.WaitForPrompt(v.S().HomeDir()));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, PercentFAndPercentBigFExpandToTheCursorsFile)
{
    VantorSession v;
    v.MakeFile("a b.txt");
    ASSERT_TRUE(v.Start());
    // The rows are "..", then the file.
    v.S().Press("Down");
    v.Run("echo [%f] [%F]");
    ASSERT_TRUE(v.S().WaitForOutput("[a b.txt] [" + v.Path("a b.txt") + "]"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, LeftAndRightEditALineWithTextAndMoveThePanelOnAnEmptyOne)
{
    VantorSession v;
    v.MakeFile("a");
    v.MakeFile("b");
    ASSERT_TRUE(v.Start());
    int row = v.PromptRow();
    std::string prompt = v.ShownPath(v.Work()) + ">";
    v.S().Type("echo ac");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo ac"));
    v.S().Press("Left");
    v.S().Type("b");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo abc"));
    v.S().Press("Right");
    v.S().Type("d");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo abcd"));
    v.S().Press("Esc");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    // On the empty line Right moves the cursor from ".." to the last row.
    v.S().Press("Right");
    v.Run("echo [%f]");
    ASSERT_TRUE(v.S().WaitForOutput("[b]"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

// A name with a control character, put on the command line by Ctrl+Enter,
// shows the character's picture as every edit field does; Shift+Home marks
// the line in the command line's marked colour. (Ctrl+Enter reaches the
// program apart from Enter only with the kitty keyboard protocol.)
TEST(Controller, TheCommandLineShowsControlsAndMarksLikeEveryField)
{
    VantorSession v({ .keyboard = Keyboard::Kitty });
    v.MakeFile("a\x01"
               "b");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    int row = v.PromptRow();
    std::string prompt = v.ShownPath(v.Work()) + ">";
    int first = static_cast<int>(prompt.size());
    s.Press("Down");
    s.Press("Ctrl+Enter");
    ASSERT_TRUE(s.WaitForRow(row, prompt + "\"a\u263Ab\""));
    int plain = v.Attr(row, first);
    s.Press("Shift+Home");
    ASSERT_TRUE(
        s.WaitUntil([&] { return v.Attr(row, first) != plain; }, "the line marked from its start"));
    int marked = v.Attr(row, first);
    for (int col = first; col < first + 5; ++col)
        EXPECT_EQ(v.Attr(row, col), marked) << "column " << col;
    EXPECT_EQ(v.Attr(row, first + 7), plain) << "after the line";
    // Typing replaces the marked line.
    s.Type("x");
    ASSERT_TRUE(s.WaitForRow(row, prompt + "x"));
    EXPECT_EQ(v.Attr(row, first), plain);
    s.Press("Esc");
    EXPECT_TRUE(v.Quit());
}

// A terminal made too small for the chosen layout and then large again
// shows that layout again.
TEST(Controller, ATerminalMadeSmallAndLargeAgainGetsTheChosenLayoutBack)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    for (int i = 0; i < 5; ++i)
        s.Press("Ctrl+Left");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 35) == kTopLeft; }, "the border at 35"));
    s.Resize(20, 10);
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 9) == kTopLeft; }, "the border at 9"));
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 35) == kTopLeft; }, "the border at 35 again"));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, AnEmptyPlugInCommandsMenuSaysSo)
{
    VantorSession v;
    std::string program = testkit::CopyProgram(v.S().Path("program"));
    ASSERT_FALSE(program.empty());
    std::filesystem::remove_all(program + "/Plugins");
    ASSERT_TRUE(v.S().StartProgram(program + "/vantor", { "-q" }));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    v.S().Press("F11");
    ASSERT_TRUE(v.S().WaitForText("There are no plug-in commands."));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().ScreenText().find("no plug-in commands") == std::string::npos; },
        "the message closed"));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, ACommandsOutputIsBehindThePanels)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(v.RunAndWait("echo printed-by-the-child", v.Work()));
    v.S().Press("Ctrl+O");
    ASSERT_TRUE(v.S().WaitUntil([&] { return v.At(1, 0) != kTopLeft; }, "the panels hidden"));
    ASSERT_TRUE(v.S().WaitForText("printed-by-the-child"));
    v.S().Press("Ctrl+O");
    ASSERT_TRUE(v.S().WaitUntil([&] { return v.At(1, 0) == kTopLeft; }, "the panels back"));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, HistoryKeepsOneEntryPerCommand)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    for (const char* line : { "echo one", "echo two", "echo one" })
        ASSERT_TRUE(v.RunAndWait(line, v.Work()));
    int row = v.PromptRow();
    std::string prompt = v.ShownPath(v.Work()) + ">";
    v.S().Press("Ctrl+E");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo one"));
    v.S().Press("Ctrl+E");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo two"));
    v.S().Press("Ctrl+X");
    ASSERT_TRUE(v.S().WaitForRow(row, prompt + "echo one"));
    // An Esc is told from the start of a key sequence only by the pause
    // after it: each is awaited before the next key.
    v.S().Press("Esc");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    v.S().Press("Alt+F8");
    ASSERT_TRUE(v.S().WaitForText("History"));
    std::string screen = v.S().ScreenText();
    EXPECT_EQ(screen.find("│ echo one"), screen.rfind("│ echo one")) << screen;
    EXPECT_NE(screen.find("│ echo two"), std::string::npos) << screen;
    v.S().Press("Esc");
    ASSERT_TRUE(
        v.S().WaitUntil([&] { return v.S().ScreenText().find("History") == std::string::npos; },
            "the history menu closed"));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, ALongPromptPathIsShortenedToHalfTheLine)
{
    VantorSession v;
    std::string deep = "a-rather-long-directory-name/and-another-one-below-it";
    v.MakeDir(deep);
    ASSERT_TRUE(v.Start());
    v.Run("cd " + deep);
    std::string path = v.Path(deep);
    ASSERT_TRUE(v.S().WaitForRow(
        v.PromptRow(), path.substr(0, 3) + "... " + path.substr(path.size() - 33) + ">"));
    EXPECT_EQ(v.At(v.PromptRow(), 40), ">");
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, LayoutKeysMoveAndHideThePanelsWithinTheirLimits)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    for (int i = 0; i < 45; ++i)
        s.Press("Ctrl+Left");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 2) == kTopLeft; }, "the border at column 2"));
    for (int i = 0; i < 80; ++i)
        s.Press("Ctrl+Right");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 78) == kTopLeft; }, "the border at column 78"));
    for (int i = 0; i < 30; ++i)
        s.Press("Ctrl+Up");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(5, 0) == kBottomLeft; }, "panels 5 rows high"));
    for (int i = 0; i < 30; ++i)
        s.Press("Ctrl+Down");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(22, 0) == kBottomLeft; }, "panels down to row 22"));
    s.Press("Ctrl+P");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 0) != kTopLeft; }, "the left panel hidden"));
    s.Press("Ctrl+P");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 0) == kTopLeft; }, "the left panel back"));
    s.Press("Ctrl+F2");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 78) != kTopLeft; }, "the right panel hidden"));
    s.Press("Ctrl+F2");
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 78) == kTopLeft; }, "the right panel back"));
    EXPECT_TRUE(v.Quit());
}

// Ctrl+F1 and Ctrl+F2 hide a panel and hand the focus to the other one
// when it is still shown; a panel shown again takes the focus only when it
// is alone. With both panels hidden Up browses the history, and Ctrl+P
// brings back the hidden active panel's partner with the focus.
TEST(Controller, HidingAndShowingPanelsMovesTheFocus)
{
    VantorSession v;
    v.MakeDir("sub");
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    auto leftShown = [&] { return v.At(1, 0) == kTopLeft; };
    auto rightShown = [&] { return v.At(1, 40) == kTopLeft; };
    // The right panel is active; the left one stays in the work directory.
    v.Run("cd sub");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("sub")));
    struct Step {
        const char* key;
        bool left;
        bool right;
        std::string prompt;
    };
    const Step steps[] = {
        { "Ctrl+F2", true, false, v.Work() },
        { "Ctrl+F1", false, false, v.Work() },
        { "Ctrl+F2", false, true, v.Path("sub") },
        { "Ctrl+F1", true, true, v.Path("sub") },
        { "Ctrl+P", false, true, v.Path("sub") },
        { "Ctrl+P", true, true, v.Path("sub") },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        s.Press(step.key);
        ASSERT_TRUE(
            s.WaitUntil([&] { return leftShown() == step.left && rightShown() == step.right; },
                "the panels shown or hidden"));
        ASSERT_TRUE(v.WaitForPrompt(step.prompt));
    }
    s.Press("Ctrl+O");
    ASSERT_TRUE(s.WaitUntil([&] { return !leftShown() && !rightShown(); }, "both hidden"));
    s.Press("Up");
    ASSERT_TRUE(s.WaitForRow(v.PromptRow(), v.ShownPath(v.Path("sub")) + ">cd sub"));
    s.Press("Esc");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("sub")));
    s.Press("Ctrl+P");
    ASSERT_TRUE(s.WaitUntil([&] { return leftShown() && !rightShown(); }, "the left panel"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, AResizedTerminalGetsItsLayoutAgain)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    TermSession& s = v.S();
    s.Resize(120, 40);
    ASSERT_TRUE(s.WaitUntil([&] { return v.At(1, 60) == kTopLeft; }, "the right panel at 60"));
    ASSERT_TRUE(s.WaitForRow(38, v.ShownPath(v.Work()) + ">"));
    EXPECT_EQ(v.At(37, 0), kBottomLeft);
    EXPECT_TRUE(v.Quit());
}

TEST(Controller, AStoredLayoutComesBackAtTheNextStart)
{
    VantorSession first;
    ASSERT_TRUE(first.Start());
    for (int i = 0; i < 5; ++i)
        first.S().Press("Ctrl+Left");
    first.S().Press("Ctrl+Up");
    ASSERT_TRUE(first.S().WaitUntil([&] { return first.At(1, 35) == kTopLeft; }, "the border"));
    ASSERT_TRUE(first.Quit());

    VantorSession second;
    second.S().SetEnv("XDG_CONFIG_HOME", first.S().ConfigDir());
    second.S().SetCwd(first.Work());
    ASSERT_TRUE(second.Start(first.Work()));
    EXPECT_EQ(second.At(1, 35), kTopLeft);
    EXPECT_EQ(second.At(21, 0), kBottomLeft);
    EXPECT_TRUE(second.Quit());
}

// Sizes stored on an 80x25 screen are read on that screen: a start on a
// larger terminal gets full-height panels split as before, not the old
// number of rows.
TEST(Controller, AStoredLayoutFitsALargerTerminalAtTheNextStart)
{
    VantorSession first;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.Quit());

    VantorSession second(TermOptions { .cols = 120, .rows = 40 });
    second.S().SetEnv("XDG_CONFIG_HOME", first.S().ConfigDir());
    second.S().SetCwd(first.Work());
    ASSERT_TRUE(second.Start(first.Work()));
    EXPECT_EQ(second.At(1, 60), kTopLeft);
    EXPECT_EQ(second.At(37, 0), kBottomLeft);
    EXPECT_TRUE(second.Quit());
}

// The right panel shows view mode 1, three columns of names, by default.
// A stored record of that mode that cannot be drawn, or a view number out
// of range, gives the default; a sound record is taken as it is.
TEST(Controller, ADamagedStoredViewModeFallsBackToItsDefault)
{
    const std::string brief = "ViewMode1 = bin:0100000003000000000000000000000000000000";
    struct Case {
        const char* what;
        std::string lines;
        int nameColumns;
    };
    const Case cases[] = {
        { "a sound record of two columns",
            "ViewMode1 = bin:0100000002000000000000000000000000000000", 2 },
        { "a record cut short", "ViewMode1 = bin:0100000003", 3 },
        { "no panel columns", "ViewMode1 = bin:0100000000000000000000000000000000000000", 3 },
        { "seven panel columns", "ViewMode1 = bin:0100000007000000000000000000000000000000", 3 },
        { "no fields", "ViewMode1 = bin:0000000003000000000000000000000000000000", 3 },
        { "an unknown field", "ViewMode1 = bin:0110000003000000000000000000000000000000", 3 },
        { "a number instead of a record", "ViewMode1 = dw:2", 3 },
        { "a view number out of range", "RightPanelView = dw:42", 3 },
        { "a view number that is text", "RightPanelView = sz:\"brief\"", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorSession v;
        WriteSettings(v.S().ConfigDir(), "VantorConfig 1\n[Panels]\n" + c.lines + "\n");
        ASSERT_TRUE(v.Start());
        std::string header = v.S().Row(2).substr(v.S().Row(2).find("║║"));
        int names = 0;
        for (size_t at = header.find("Name"); at != std::string::npos;
             at = header.find("Name", at + 1))
            ++names;
        EXPECT_EQ(names, c.nameColumns) << header;
        ASSERT_TRUE(v.Quit());
        // The damage is not kept: the default is what is stored.
        if (c.nameColumns == 3) {
            std::string stored = ReadSettings(v.S().ConfigDir());
            EXPECT_NE(stored.find(brief), std::string::npos) << stored;
        }
    }
}

} // namespace
} // namespace e2e
