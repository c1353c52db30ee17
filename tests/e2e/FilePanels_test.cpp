// The file panels inside the whole program: view and sort modes, hidden
// files, moving through directories, selection, the disk menu, and names
// in UTF-8 or in no encoding at all.
#include "PanelView.h"
#include "VantorSession.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace e2e {
namespace {

// The right panel of an 80 x 25 screen, which is active after start: its
// inside runs from column 41 to 78, its header on row 2, its rows from row
// 3 to the separator on row 20, its information line on row 21.
constexpr int kLeftEdge = 41;
constexpr int kRightEdge = 79;
constexpr int kHeaderRow = 2;
constexpr int kFirstRow = 3;
constexpr int kSeparatorRow = 20;
constexpr int kBottomRow = 22;
// The first of three name columns in the brief view.
constexpr int kBriefColumnEnd = kLeftEdge + 12;

// Colours of the default palette.
constexpr int kCursorColour = 0x30;
constexpr int kSelectedColour = 0x1E;
constexpr int kSelectedCursorColour = 0x3E;

class FilePanels : public PanelTest {
protected:
    // A directory, then three files whose names, extensions, sizes and
    // times all sort differently, and a hidden file.
    void Prepare(VantorSession& v)
    {
        v.MakeDir("gamma");
        MakeFile(v, "alpha.txt", 3000, 2);
        MakeFile(v, "beta.c", 20, 3);
        MakeFile(v, "zeta.a", 500, 1);
        MakeFile(v, ".dotfile", 5, 4);
    }

    static void MakeFile(VantorSession& v, const std::string& name, size_t size, int hour)
    {
        v.MakeFile(name, std::string(size, 'x'));
        utimbuf times { 1700000000 + hour * 3600, 1700000000 + hour * 3600 };
        utime(v.Path(name).c_str(), &times);
    }

    static std::string Header(VantorSession& v)
    {
        return v.Text(kHeaderRow, kLeftEdge, kRightEdge);
    }
};

TEST_F(FilePanels, EachViewModeShowsItsColumns)
{
    VantorSession v;
    Prepare(v);
    ASSERT_TRUE(v.Start());
    struct Mode {
        const char* key;
        std::vector<std::string> headers;
    };
    // The sort letter stands on the first header's first column, so the
    // first "Name" shows as "ame".
    const Mode modes[] = {
        // In a 40-column panel the name keeps 12 cells: date and time go.
        { "Alt+Shift+F10", { "ame", "Size", "Attr" } },
        { "Alt+Shift+F1", { "ame", "Name", "Name" } },
        { "Alt+Shift+F2", { "ame", "Name" } },
        { "Alt+Shift+F3", { "ame", "Size", "Date", "Time" } },
        { "Alt+Shift+F4", { "ame", "Size" } },
        // Seven fixed columns would leave the names no room in a 40-column
        // panel: the last four are left out.
        { "Alt+Shift+F5", { "ame", "Size", "Date", "Time" } },
        { "Alt+Shift+F6", { "ame", "Description" } },
        { "Alt+Shift+F7", { "ame", "Description" } },
        { "Alt+Shift+F8", { "ame", "Size", "Name" } },
        { "Alt+Shift+F9", { "ame", "Size", "Packed" } },
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.key);
        v.S().Press(mode.key);
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                std::string header = Header(v);
                size_t at = 0;
                for (const std::string& word : mode.headers) {
                    at = header.find(word, at);
                    if (at == std::string::npos)
                        return false;
                    at += word.size();
                }
                return true;
            },
            "the headers"));
    }
    // The two description views differ in the width of the name.
    v.S().Press("Alt+Shift+F6");
    ASSERT_TRUE(v.S().WaitUntil([&] { return v.At(kHeaderRow, kLeftEdge + 20) == "│"; }, "20"));
    v.S().Press("Alt+Shift+F7");
    ASSERT_TRUE(v.S().WaitUntil([&] { return v.At(kHeaderRow, kLeftEdge + 12) == "│"; }, "12"));
    // Full: sizes and attributes of the rows.
    v.S().Press("Alt+Shift+F10");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            return v.Text(kFirstRow + 2, kLeftEdge, kRightEdge).find("3,000") != std::string::npos;
        },
        "alpha.txt's size"));
    EXPECT_NE(v.Text(kFirstRow + 2, kLeftEdge, kRightEdge).find("A------"), std::string::npos);
    EXPECT_NE(v.Text(kFirstRow + 1, kLeftEdge, kRightEdge).find("------D"), std::string::npos);
    EXPECT_TRUE(v.Quit());
}

TEST_F(FilePanels, SortModesKeepDirectoriesFirstAndReverse)
{
    VantorSession v;
    Prepare(v);
    ASSERT_TRUE(v.Start());
    struct Sort {
        const char* key;
        std::vector<std::string> names;
        const char* letter;
    };
    const Sort sorts[] = {
        { "Ctrl+F4", { "/..", "/gamma", "zeta.a", "beta.c", "alpha.txt" }, "x" },
        { "Ctrl+F5", { "/..", "/gamma", "zeta.a", "alpha.txt", "beta.c" }, "m" },
        { "Ctrl+F8", { "/..", "/gamma", "beta.c", "zeta.a", "alpha.txt" }, "s" },
        { "Ctrl+F10", { "/..", "/gamma", "alpha.txt", "zeta.a", "beta.c" }, "S" },
        { "Ctrl+F3", { "/..", "/gamma", "zeta.a", "beta.c", "alpha.txt" }, "N" },
        { "Ctrl+F10", { "/..", "/gamma", "alpha.txt", "beta.c", "zeta.a" }, "n" },
    };
    for (const Sort& sort : sorts) {
        SCOPED_TRACE(sort.key);
        v.S().Press(sort.key);
        ASSERT_TRUE(WaitForNames(v, sort.names));
        EXPECT_EQ(v.At(kHeaderRow, kLeftEdge), sort.letter);
    }
    EXPECT_TRUE(v.Quit());
}

// Ctrl+H is told from Backspace by the keyboard protocol, and without one
// by the byte: a terminal whose Backspace sends DEL sends BS for Ctrl+H.
// Backspace on an empty command line still goes up.
TEST_F(FilePanels, CtrlHShowsAndHidesDotFiles)
{
    for (Keyboard keyboard : { Keyboard::Kitty, Keyboard::Xterm }) {
        SCOPED_TRACE(keyboard == Keyboard::Kitty ? "kitty" : "xterm");
        VantorSession v({ .keyboard = keyboard });
        Prepare(v);
        ASSERT_TRUE(v.Start());
        ASSERT_TRUE(WaitForNames(v, { "/..", "/gamma", "alpha.txt", "beta.c", "zeta.a" }));
        v.S().Press("Ctrl+H");
        ASSERT_TRUE(
            WaitForNames(v, { "/..", "/gamma", ".dotfile", "alpha.txt", "beta.c", "zeta.a" }));
        v.S().Press("Ctrl+H");
        ASSERT_TRUE(WaitForNames(v, { "/..", "/gamma", "alpha.txt", "beta.c", "zeta.a" }));
        v.S().Press("Backspace");
        ASSERT_TRUE(v.WaitForPrompt(v.S().HomeDir()));
        EXPECT_TRUE(v.Quit());
    }
}

TEST_F(FilePanels, EnterGoesInAndDotDotComesBackToTheDirectoryLeft)
{
    VantorSession v;
    Prepare(v);
    v.MakeFile("gamma/inside.txt");
    ASSERT_TRUE(v.Start());
    v.S().Press("Down");
    v.S().Press("Enter");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("gamma")));
    ASSERT_TRUE(WaitForNames(v, { "/..", "inside.txt" }));
    // The cursor is on "..".
    v.S().Press("Enter");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 1, kLeftEdge) == kCursorColour; }, "the cursor on gamma"));
    EXPECT_EQ(v.Text(kFirstRow + 1, kLeftEdge, kBriefColumnEnd), "/gamma");
    EXPECT_TRUE(v.Quit());
}

TEST_F(FilePanels, SelectionShowsInItsColoursAndTheInformationLine)
{
    VantorSession v;
    Prepare(v);
    ASSERT_TRUE(v.Start());
    for (int i = 0; i < 2; ++i)
        v.S().Press("Down");
    // Insert selects alpha.txt and moves on to beta.c.
    v.S().Press("Insert");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 2, kLeftEdge) == kSelectedColour; }, "alpha.txt selected"));
    EXPECT_EQ(v.Attr(kFirstRow + 3, kLeftEdge), kCursorColour);
    // The size of the selection is cut to the room left beside the text.
    EXPECT_NE(v.Text(kSeparatorRow, kLeftEdge, kRightEdge).find("2k bytes in 1 selected"),
        std::string::npos)
        << v.Text(kSeparatorRow, kLeftEdge, kRightEdge);
    // Shift+Down selects beta.c and leaves the cursor on zeta.a.
    v.S().Press("Shift+Down");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 3, kLeftEdge) == kSelectedColour; }, "beta.c selected"));
    v.S().Press("Shift+Up");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 4, kLeftEdge) == kSelectedColour; }, "zeta.a selected"));
    EXPECT_EQ(v.Attr(kFirstRow + 3, kLeftEdge), kSelectedCursorColour);
    // Gray * (the keypad's, as the terminal sends it) turns the selection
    // of the files around; the directory and ".." are left out.
    v.S().SendBytes("\x1bOj");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 4, kLeftEdge) != kSelectedColour; }, "zeta.a unselected"));
    EXPECT_EQ(v.Text(kSeparatorRow, kLeftEdge, kRightEdge).find("selected"), std::string::npos);
    v.S().SendBytes("\x1bOj");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            return v.Text(kSeparatorRow, kLeftEdge, kRightEdge).find("in 3 selected")
                != std::string::npos;
        },
        "three files selected"));
    EXPECT_NE(v.Attr(kFirstRow + 1, kLeftEdge), kSelectedColour);
    // The bottom line counts the folders and files.
    EXPECT_NE(
        v.Text(kBottomRow, kLeftEdge, kRightEdge).find("in 1 folder, 3 files"), std::string::npos)
        << v.Text(kBottomRow, kLeftEdge, kRightEdge);
    EXPECT_TRUE(v.Quit());
}

TEST_F(FilePanels, ReadingAgainKeepsTheSelectionOfTheNamesStillThere)
{
    VantorSession v;
    Prepare(v);
    ASSERT_TRUE(v.Start());
    for (int i = 0; i < 2; ++i)
        v.S().Press("Down");
    v.S().Press("Insert");
    v.S().Press("Insert");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 3, kLeftEdge) == kSelectedColour; }, "beta.c selected"));
    std::filesystem::remove(v.Path("beta.c"));
    v.MakeFile("aardvark");
    v.S().Press("Ctrl+R");
    ASSERT_TRUE(WaitForNames(v, { "/..", "/gamma", "aardvark", "alpha.txt", "zeta.a" }));
    auto selectedRows = [&] {
        std::string marks;
        for (int row = kFirstRow; row < kFirstRow + 5; ++row)
            marks += v.Attr(row, kLeftEdge) == kSelectedColour ? '+' : '-';
        return marks;
    };
    // The cursor stands on zeta.a, the row after the one it was on.
    EXPECT_EQ(selectedRows(), "---+-");
    EXPECT_NE(v.Text(kSeparatorRow, kLeftEdge, kRightEdge).find("in 1 selected"), std::string::npos)
        << v.Text(kSeparatorRow, kLeftEdge, kRightEdge);
    // The re-read after an operation keeps it too.
    v.S().Press("F7");
    ASSERT_TRUE(v.S().WaitForText("Make directory"));
    v.S().Type("made");
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForNames(v, { "/..", "/gamma", "/made", "aardvark", "alpha.txt", "zeta.a" }));
    EXPECT_EQ(v.Attr(kFirstRow + 4, kLeftEdge), kSelectedColour);
    EXPECT_TRUE(v.Quit());
}

// Both panels start in one directory and read it once; what one selects
// stays its own, and after an operation both show the new entry.
TEST_F(FilePanels, TwoPanelsInOneDirectoryEachKeepTheirOwnSelection)
{
    VantorSession v;
    Prepare(v);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(WaitForNames(v, { "/..", "/gamma", "alpha.txt", "beta.c", "zeta.a" }));
    constexpr int kLeftInside = 1;
    auto leftRow = [&](int row) { return v.Text(row, kLeftInside, kLeftInside + 12); };
    ASSERT_TRUE(v.S().WaitUntil([&] { return leftRow(kFirstRow + 1).starts_with("/gamma"); },
        "the left panel in the same directory"));
    auto before = v.Attr(kFirstRow + 1, kLeftInside);
    v.S().Press("Down");
    v.S().Press("Insert");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Attr(kFirstRow + 1, kLeftEdge) == kSelectedColour; }, "gamma selected"));
    EXPECT_EQ(v.Attr(kFirstRow + 1, kLeftInside), before) << "not in the left panel";
    v.S().Press("F7");
    ASSERT_TRUE(v.S().WaitForText("Make directory"));
    v.S().Type("made");
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForNames(v, { "/..", "/gamma", "/made", "alpha.txt", "beta.c", "zeta.a" }));
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return leftRow(kFirstRow + 2).starts_with("/made"); }, "made in the left panel"));
    EXPECT_EQ(v.Attr(kFirstRow + 1, kLeftEdge), kSelectedColour);
    for (int row = kFirstRow; row < kFirstRow + 6; ++row)
        EXPECT_NE(v.Attr(row, kLeftInside), kSelectedColour) << "left row " << row;
    EXPECT_TRUE(v.Quit());
}

// At 80 columns every view leaves a name at least 12 cells; a file dated
// 1970 shows its date.
TEST_F(FilePanels, NarrowViewsKeepTwelveCellsOfEachNameAnd1970ShowsItsDate)
{
    VantorSession v;
    v.S().SetEnv("TZ", "UTC");
    MakeFile(v, "a-long-name-of-a-file.txt", 10, 0);
    utimbuf epoch { 0, 0 };
    utime(v.Path("a-long-name-of-a-file.txt").c_str(), &epoch);
    ASSERT_TRUE(v.Start());
    v.S().Press("Down");
    for (const char* mode : { "Alt+Shift+F10", "Alt+Shift+F5", "Alt+Shift+F3", "Alt+Shift+F9" }) {
        SCOPED_TRACE(mode);
        v.S().Press(mode);
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                std::string row = v.Text(kFirstRow + 1, kLeftEdge, kRightEdge);
                return row.starts_with("a-long-name-") || row.starts_with("{");
            },
            "twelve cells of the name"));
        // The name runs on at least to the twelfth cell.
        EXPECT_EQ(v.Text(kFirstRow + 1, kLeftEdge + 11, kLeftEdge + 12).size(), 1u);
    }
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            std::string info = v.Text(kSeparatorRow + 1, kLeftEdge, kRightEdge);
            return info.ends_with("-a-file.txt         10 01.01.70 00:00");
        },
        "the date of 1970 on the information line"));
    EXPECT_TRUE(v.Quit());
}

TEST_F(FilePanels, UnicodeNamesLineUpAndABrokenNameCanBeEntered)
{
    VantorSession v;
    v.MakeFile("日本語.txt", "1");
    v.MakeFile("Grüße.txt", "22");
    v.MakeFile("plain.txt", "333");
    v.MakeFile("Привет.txt", "4444");
    v.MakeDir("bad\xff");
    v.MakeFile("bad\xff/inside.txt");
    ASSERT_TRUE(v.Start());
    // Names and sizes: the size column starts at the same column on every
    // row, however many bytes and columns the names take.
    v.S().Press("Alt+Shift+F4");
    int separator = -1;
    ASSERT_TRUE(v.S().WaitUntil([&] { return Header(v).find("Size") != std::string::npos; },
        "the view of names and sizes"));
    for (int col = kLeftEdge; col < kRightEdge && separator < 0; ++col) {
        if (v.At(kHeaderRow, col) == "│")
            separator = col;
    }
    const char* names[]
        = { "/..", "/bad\xEF\xBF\xBD", "Grüße.txt", "plain.txt", "Привет.txt", "日本語.txt" };
    for (int i = 0; i < 6; ++i) {
        int row = kFirstRow + i;
        EXPECT_EQ(v.Text(row, kLeftEdge, separator), names[i]) << row;
        EXPECT_EQ(v.At(row, separator), "│") << v.Text(row, kLeftEdge, kRightEdge);
    }
    EXPECT_EQ(v.Text(kFirstRow + 4, separator + 1, kRightEdge), "         4");
    EXPECT_EQ(v.Text(kFirstRow + 5, separator + 1, kRightEdge), "         1");
    // The directory whose name is not UTF-8 shows a replacement mark and
    // can be entered.
    v.S().Press("Down");
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Text(kFirstRow + 1, kLeftEdge, separator) == "inside.txt"; }, "inside"));
    EXPECT_TRUE(v.S().WaitUntil(
        [&] { return v.S().Row(v.PromptRow()).ends_with("/bad\xEF\xBF\xBD>"); }, "the path"));
    EXPECT_TRUE(v.Quit());
}

// A file whose name is not valid UTF-8 runs from Enter and reaches a typed
// command through %f with its own bytes.
TEST_F(FilePanels, AFileWithABrokenNameRuns)
{
    struct Case {
        const char* what;
        std::string text;
        bool executable;
        std::string typed;
        std::string output;
    };
    const Case cases[] = {
        { "Enter on a script", "#!/bin/sh\necho ran-a-broken-name\n", true, "",
            "ran-a-broken-name" },
        { "%f in a command line", "the-broken-file's-text\n", false, "cat %f",
            "the-broken-file's-text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorSession v;
        v.MakeFile("run\xff", c.text);
        if (c.executable)
            chmod(v.Path("run\xff").c_str(), 0755);
        ASSERT_TRUE(v.Start());
        v.S().Press("Down");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.Attr(kFirstRow + 1, kLeftEdge) == kCursorColour; }, "the cursor"));
        EXPECT_EQ(v.Text(kFirstRow + 1, kLeftEdge, kBriefColumnEnd), "run\xEF\xBF\xBD");
        if (c.typed.empty())
            v.S().Press("Enter");
        else
            v.Run(c.typed);
        ASSERT_TRUE(v.S().WaitForOutput("\r\n" + c.output + "\r\n"));
        ASSERT_TRUE(v.WaitForPrompt(v.Work()));
        EXPECT_TRUE(v.Quit());
    }
}

// The full view and the information line at both screen sizes: a file's
// size with separators, its attributes, and its modification date and
// time as day.month.year and hours:minutes.
TEST_F(FilePanels, TheFullViewShowsSizesAttributesDatesAndTimes)
{
    for (TermOptions options :
        { TermOptions { .cols = 80, .rows = 25 }, TermOptions { .cols = 200, .rows = 60 } }) {
        SCOPED_TRACE(std::to_string(options.cols) + "x" + std::to_string(options.rows));
        VantorSession v(options);
        v.S().SetEnv("TZ", "UTC");
        Prepare(v);
        ASSERT_TRUE(v.Start());
        int left = options.cols / 2 + options.cols % 2 + 1;
        int right = options.cols - 1;
        int infoRow = options.rows - 4;
        v.S().Press("Alt+Shift+F10");
        // "..", gamma, then alpha.txt, changed at 2023-11-15 00:13 UTC.
        v.S().Press("Down");
        v.S().Press("Down");
        ASSERT_TRUE(
            v.S().WaitUntil([&] { return v.Text(infoRow, left, right).starts_with("alpha.txt"); },
                "alpha.txt in the information line"));
        // At 80 columns the date and time make room for the name and stay
        // on the information line.
        std::string row = v.Text(kFirstRow + 2, left, right);
        std::string columns
            = options.cols > 80 ? "    3,000│A------│15.11.23│00:13" : "    3,000│A------";
        EXPECT_NE(row.find(columns), std::string::npos) << row;
        EXPECT_TRUE(row.starts_with("alpha.txt")) << row;
        std::string gamma = v.Text(kFirstRow + 1, left, right);
        EXPECT_NE(gamma.find("►Folder ◄│------D"), std::string::npos) << gamma;
        EXPECT_TRUE(v.Text(infoRow, left, right).ends_with(" 3,000 15.11.23 00:13"))
            << v.Text(infoRow, left, right);
        EXPECT_TRUE(v.Quit());
    }
}

TEST_F(FilePanels, TheDiskMenuSwitchesAPanelToAnotherDrive)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    // The left disk menu, over the left panel; its first item is the root.
    v.S().Press("Alt+F1");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] {
            for (int row = 1; row < v.PromptRow(); ++row) {
                if (v.Text(row, 0, 40).find("Drives") != std::string::npos)
                    return true;
            }
            return false;
        },
        "the disk menu over the left panel"));
    v.S().Type("1");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Text(1, 0, 40).find(" / ") != std::string::npos; }, "the left panel on /"));
    // The right panel stays active; Tab goes over to the root.
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    v.S().Press("Tab");
    ASSERT_TRUE(v.WaitForPrompt("/"));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
