// The viewer through the real program: F3 and Shift+F3 from the panels,
// moving, Wrap and Hex, searching, go-to, code pages, text of every kind
// shown in line and never as a control, a file that grows, a file that
// cannot be read, view associations, and the place kept between views.
#include "ConfigFile.h"
#include "VantorSession.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {
namespace {

// On an 80 x 25 screen the viewer takes rows 0 to 23: the status line, then
// 23 text rows; a page is 22 lines.
constexpr int kStatusRow = 0;
constexpr int kLastTextRow = 23;
constexpr int kFoundColour = 0x30;
constexpr int kTextColour = 0x1B;

// "line 001\n" ... "line 100\n", 9 bytes a line.
std::string NumberedLines(int count)
{
    std::string text;
    char line[16];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, "line %03d\n", i);
        text += line;
    }
    return text;
}

class Viewer : public ::testing::Test {
protected:
    // Puts the panel cursor on the file named `name` (the only name that
    // starts with its letter) with the quick search, then presses F3.
    static ::testing::AssertionResult View(VantorSession& v, const std::string& name)
    {
        v.S().Press("Alt+" + name.substr(0, 1));
        v.S().Type(name.substr(1));
        v.S().Press("F3");
        return WaitForStatus(v, "Mode: ");
    }
    static ::testing::AssertionResult WaitForStatus(VantorSession& v, const std::string& part)
    {
        return v.S().WaitUntil(
            [&] {
                std::string status = v.S().Row(kStatusRow);
                return status.rfind("View: ", 0) == 0 && status.find(part) != std::string::npos;
            },
            "the status line with " + part);
    }
    static ::testing::AssertionResult WaitForTop(VantorSession& v, const std::string& text)
    {
        return v.S().WaitForRow(1, text);
    }
    // Back to the panels with Esc.
    static ::testing::AssertionResult Close(VantorSession& v)
    {
        v.S().Press("Esc");
        return v.WaitForPrompt(v.Work());
    }
    // Types into the dialog that shows `title` and confirms it.
    static ::testing::AssertionResult Answer(
        VantorSession& v, const std::string& title, const std::string& text)
    {
        if (auto shown = v.S().WaitForText(title); !shown)
            return shown;
        v.S().Type(text);
        v.S().Press("Enter");
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Viewer, MovesThroughTheFileAndStartsWhereItWasLeft)
{
    VantorSession v;
    v.MakeFile("lines.txt", NumberedLines(100));
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "lines.txt"));
    EXPECT_EQ(v.S().Row(kLastTextRow), "line 023");
    EXPECT_NE(v.S().Row(kStatusRow).find("lines.txt"), std::string::npos);
    EXPECT_NE(v.S().Row(kStatusRow).find("CP65001   1%"), std::string::npos);
    v.S().Press("Down");
    ASSERT_TRUE(WaitForTop(v, "line 002"));
    v.S().Press("PgDn");
    ASSERT_TRUE(WaitForTop(v, "line 024"));
    v.S().Press("PgUp");
    ASSERT_TRUE(WaitForTop(v, "line 002"));
    v.S().Press("End");
    ASSERT_TRUE(WaitForTop(v, "line 079"));
    EXPECT_EQ(v.S().Row(22), "line 100");
    v.S().Press("PgDn");
    v.S().Press("Up");
    ASSERT_TRUE(WaitForTop(v, "line 078")) << "Page Down had too few lines to move";
    v.S().Press("Home");
    ASSERT_TRUE(WaitForTop(v, "line 001"));
    v.S().Press("Up");
    v.S().Press("End");
    ASSERT_TRUE(WaitForTop(v, "line 079"));

    // The panels come back with the cursor where it was.
    ASSERT_TRUE(Close(v));
    v.S().Press("F3");
    ASSERT_TRUE(WaitForStatus(v, "lines.txt"));
    EXPECT_EQ(v.S().Row(1), "line 079") << "the same file starts where it was left";
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// F2 folds long lines; F4 shows 16 bytes a row from a multiple of 16 and
// leaves that top when it goes back to text.
TEST_F(Viewer, WrapAndHex)
{
    VantorSession v;
    v.MakeFile("long.txt", std::string(100, 'a') + "\n" + std::string(50, 'b') + "\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "long.txt"));
    EXPECT_EQ(v.At(1, 79), "►");
    v.S().Press("Right");
    ASSERT_TRUE(WaitForStatus(v, "Col:    8"));
    EXPECT_EQ(v.At(1, 0), "◄");
    v.S().Press("Left");
    ASSERT_TRUE(WaitForStatus(v, "Col:    0"));
    v.S().Press("F2");
    ASSERT_TRUE(WaitForStatus(v, "Mode: Wrap"));
    EXPECT_EQ(v.S().Row(1), std::string(80, 'a'));
    EXPECT_EQ(v.S().Row(2), std::string(20, 'a'));
    EXPECT_EQ(v.S().Row(3), std::string(50, 'b'));
    v.S().Press("Down");
    v.S().Press("Down");
    ASSERT_TRUE(WaitForTop(v, std::string(50, 'b')));
    v.S().Press("F4");
    ASSERT_TRUE(WaitForStatus(v, "Mode: Hex"));
    EXPECT_EQ(v.S().Row(1).substr(0, 14), "00000060  61 6") << "the top 101 went down to 96";
    EXPECT_EQ(v.S().Row(1).substr(64), "aaaa\u00B7bbbbbbbbbbb");
    v.S().Press("Down");
    ASSERT_TRUE(
        v.S().WaitUntil([&] { return v.S().Row(1).rfind("00000070", 0) == 0; }, "row 0x70"));
    v.S().Press("F4");
    ASSERT_TRUE(WaitForStatus(v, "Mode: NoWrap"));
    EXPECT_EQ(v.S().Row(1), std::string(50 - 11, 'b'));
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// F7 finds and marks the text three lines below the top; Shift+F7 finds
// the next, Alt+F7 the one before; a text that is not there is said so.
TEST_F(Viewer, SearchesForwardsAndBackwards)
{
    VantorSession v;
    std::string text = NumberedLines(100);
    text.replace(text.find("line 040"), 8, "needle40");
    text.replace(text.find("line 060"), 8, "Needle60");
    v.MakeFile("hay.txt", text);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "hay.txt"));
    v.S().Press("F7");
    ASSERT_TRUE(Answer(v, "Search for", "NEEDLE"));
    ASSERT_TRUE(WaitForTop(v, "line 037"));
    EXPECT_EQ(v.S().Row(4), "needle40");
    EXPECT_EQ(v.Attr(4, 0), kFoundColour);
    EXPECT_EQ(v.Attr(4, 5), kFoundColour);
    EXPECT_EQ(v.Attr(4, 6), kTextColour);
    v.S().Press("Shift+F7");
    ASSERT_TRUE(WaitForTop(v, "line 057"));
    EXPECT_EQ(v.Attr(4, 0), kFoundColour);
    v.S().Press("Alt+F7");
    ASSERT_TRUE(WaitForTop(v, "line 037"));
    v.S().Press("Alt+F7");
    ASSERT_TRUE(v.S().WaitForText("Text not found."));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitUntil([&] { return v.Attr(4, 0) == kTextColour; }, "the mark gone"));
    EXPECT_EQ(v.S().Row(1), "line 037");

    // Case-sensitive, the search dialog remembers the text.
    v.S().Press("Home");
    v.S().Press("F7");
    ASSERT_TRUE(v.S().WaitForText("Search for"));
    v.S().Press("Tab");
    v.S().Press("Space");
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("Text not found.")) << "NEEDLE in capitals is nowhere";
    v.S().Press("Enter");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// A search through a large file shows how far it got after a moment, and
// Esc stops it with the view where it was.
TEST_F(Viewer, ALongSearchShowsItsProgressAndStopsAtEsc)
{
    VantorSession v;
    v.MakeFile("huge.bin", "first\nsecond\n");
    ASSERT_EQ(truncate(v.Path("huge.bin").c_str(), int64_t { 256 } << 30), 0);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "huge.bin"));
    v.S().Press("Down");
    ASSERT_TRUE(WaitForTop(v, "second"));
    v.S().Press("F7");
    ASSERT_TRUE(Answer(v, "Search for", "absent"));
    ASSERT_TRUE(v.S().WaitForText("Searching for"));
    EXPECT_NE(v.S().ScreenText().find("absent"), std::string::npos);
    v.S().Press("Esc");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().ScreenText().find("Searching for") == std::string::npos; },
        "the progress gone"));
    EXPECT_EQ(v.S().Row(1), "second");
    EXPECT_EQ(v.S().ScreenText().find("Text not found."), std::string::npos);
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

TEST_F(Viewer, GoesToLinesAndPercentages)
{
    VantorSession v;
    v.MakeFile("lines.txt", NumberedLines(100));
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "lines.txt"));
    struct Step {
        const char* text;
        const char* top;
    } steps[] = {
        { "10h", "line 016" },
        { "50%", "line 051" },
        { "7", "line 007" },
        { "500", "line 001" },
        { "0", "line 001" },
    };
    for (const Step& step : steps) {
        v.S().Press("PgDn");
        v.S().Press("F5");
        ASSERT_TRUE(Answer(v, "Line, hexadecimal", step.text));
        ASSERT_TRUE(WaitForTop(v, step.top)) << step.text;
    }
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// F8 switches between UTF-8, single-byte pages and UTF-16LE; an unknown
// number is refused and changes nothing. A file with the UTF-16LE mark
// shows as UTF-16LE from the start.
TEST_F(Viewer, CodePages)
{
    VantorSession v;
    v.MakeFile("russian.txt", "\x8f\xe0\xa8\xa2\xa5\xe2\n");
    v.MakeFile("wide.txt", std::string("\xFF\xFEh\0i\0!\0", 8));
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "russian.txt"));
    EXPECT_NE(v.S().Row(1), "Привет") << "read as UTF-8 first";
    v.S().Press("F8");
    ASSERT_TRUE(Answer(v, "Code page", "866"));
    ASSERT_TRUE(WaitForStatus(v, "CP  866"));
    EXPECT_EQ(v.S().Row(1), "Привет");
    v.S().Press("F8");
    ASSERT_TRUE(Answer(v, "Code page", "12345"));
    ASSERT_TRUE(v.S().WaitForText("Code page not available."));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().ScreenText().find("not available") == std::string::npos; }, "no box"));
    EXPECT_NE(v.S().Row(kStatusRow).find("CP  866"), std::string::npos);
    v.S().Press("Alt+c");
    ASSERT_TRUE(Answer(v, "Code page", "1200"));
    ASSERT_TRUE(WaitForStatus(v, "UniCode"));
    ASSERT_TRUE(Close(v));

    ASSERT_TRUE(View(v, "wide.txt"));
    EXPECT_NE(v.S().Row(kStatusRow).find("UniCode"), std::string::npos);
    EXPECT_EQ(v.S().Row(1), "hi!");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// Wide characters take two cells and combining marks none; bytes that are
// no UTF-8 show as marks, and escape sequences in the file stay text.
TEST_F(Viewer, TextOfEveryKindStaysInLine)
{
    VantorSession v;
    v.MakeFile("mixed.txt",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E|\n"
        "e\xCC\x81|\n"
        "\x1B]2;pwned\x07\x1B[2J\xFF|\n"
        "crlf\r\nlone\rend\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "mixed.txt"));
    EXPECT_EQ(v.At(1, 6), "|");
    EXPECT_EQ(v.At(2, 1), "|");
    EXPECT_EQ(v.S().Row(3), "←]2;pwned•←[2J\uFFFD|");
    EXPECT_EQ(v.S().Row(4), "crlf");
    EXPECT_EQ(v.S().Row(5), "lone");
    EXPECT_EQ(v.S().Row(6), "end");
    EXPECT_EQ(v.S().Output().find("\x1B]2;pwned"), std::string::npos);
    EXPECT_EQ(v.S().Title().find("pwned"), std::string::npos);
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// Lines written to the file while it is viewed show at the next key.
TEST_F(Viewer, AGrowingFileShowsItsNewEnd)
{
    VantorSession v;
    v.MakeFile("log.txt", NumberedLines(30));
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(View(v, "log.txt"));
    v.S().Press("End");
    ASSERT_TRUE(WaitForTop(v, "line 009"));
    std::ofstream(v.Path("log.txt"), std::ios::app) << "line 031\nline 032\n";
    v.S().Press("End");
    ASSERT_TRUE(WaitForTop(v, "line 011"));
    EXPECT_EQ(v.S().Row(22), "line 032");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// Files that report no size, as under /proc, show what they hold; Shift+F3
// names the file in a dialog.
TEST_F(Viewer, AFileNamedInTheDialogAndOneWithoutASize)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    v.S().Press("Shift+F3");
    ASSERT_TRUE(Answer(v, "View the file", "/proc/self/status"));
    ASSERT_TRUE(WaitForStatus(v, "status"));
    EXPECT_EQ(v.S().Row(1).rfind("Name:", 0), 0u);
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// A file that cannot be read: the box offers Retry and Cancel. Cancel goes
// back to the panels; Retry tries again, and views the file once it can.
TEST_F(Viewer, AnUnreadableFileIsReported)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "cannot run the program as another user";
    VantorSession v({ .user = User::Nobody });
    v.MakeFile("secret.txt", "secret");
    chmod(v.Path("secret.txt").c_str(), 0);
    ASSERT_TRUE(v.Start());
    v.S().Press("Alt+s");
    v.S().Press("F3");
    ASSERT_TRUE(v.S().WaitForText("Permission denied"));
    EXPECT_NE(v.S().ScreenText().find("Retry"), std::string::npos);
    v.S().Press("Esc");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().ScreenText().find("Permission denied") == std::string::npos; },
        "the box gone"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));

    v.S().Press("F3");
    ASSERT_TRUE(v.S().WaitForText("Permission denied"));
    chmod(v.Path("secret.txt").c_str(), 0644);
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForTop(v, "secret"));
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// A view association runs its command instead of the viewer.
TEST_F(Viewer, AViewAssociationRunsInstead)
{
    VantorSession v;
    WriteSettings(v.S().ConfigDir(),
        "VantorConfig 1\n[Associations]\nnumViewAssoc = dw:1\n"
        "ViewMask0 = sz:\"*.LOG\"\nViewCmd0 = sz:\"echo viewed-by-$((6*7))\"\n");
    v.MakeFile("x.log", "log");
    ASSERT_TRUE(v.Start());
    v.S().Press("Alt+x");
    v.S().Press("F3");
    ASSERT_TRUE(v.S().WaitForOutput("viewed-by-42"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
