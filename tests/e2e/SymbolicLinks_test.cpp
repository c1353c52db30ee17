// Symbolic links in the panels: their marks and colours in every view,
// the target on the information line, entering a link to a directory by
// its own path and coming back to it, and operations that take a link for
// a link.
#include "VantorSession.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The right panel of a 120 x 30 screen: its inside from column 61, rows
// from 3, the information line on row 26.
constexpr TermOptions kWide { .cols = 120, .rows = 30 };
constexpr int kLeftEdge = 61;
constexpr int kRightEdge = 119;
constexpr int kFirstRow = 3;
constexpr int kInfoRow = 26;
// The first of the brief view's three name columns.
constexpr int kBriefColumnEnd = kLeftEdge + 18;

constexpr int kCursorColour = 0x30;
constexpr int kLinkColour = 0x1D;
constexpr int kDanglingColour = 0x1C;
constexpr int kFileColour = 0x1B;

// Sorted: directories (a link to one among them) first, then files.
void MakeLinks(VantorSession& v)
{
    v.MakeDir("real");
    v.MakeFile("real/inner.txt", "inner");
    v.MakeFile("target.txt", "target");
    fs::create_directory_symlink("real", v.Path("dirlink"));
    fs::create_symlink("target.txt", v.Path("tolink"));
    fs::create_symlink("nowhere", v.Path("broken"));
}

const std::vector<std::string> kNames
    = { "/..", "~dirlink", "/real", "!broken", "target.txt", "@tolink" };

std::vector<std::string> Names(VantorSession& v, int end = kBriefColumnEnd)
{
    std::vector<std::string> names;
    for (int row = kFirstRow; row < kFirstRow + 6; ++row)
        names.push_back(v.Text(row, kLeftEdge, end));
    return names;
}

// Moves the cursor down to row `index` of the listing.
void Down(VantorSession& v, int index)
{
    for (int i = 0; i < index; ++i)
        v.S().Press("Down");
}

TEST(SymbolicLinks, EachKindHasItsMarkInEveryViewAndItsColour)
{
    VantorSession v(kWide);
    MakeLinks(v);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(v.S().WaitUntil([&] { return Names(v) == kNames; }, "the marks"));
    EXPECT_EQ(v.Attr(kFirstRow + 1, kLeftEdge), kLinkColour);
    EXPECT_EQ(v.Attr(kFirstRow + 3, kLeftEdge), kDanglingColour);
    EXPECT_EQ(v.Attr(kFirstRow + 4, kLeftEdge), kFileColour);
    EXPECT_EQ(v.Attr(kFirstRow + 5, kLeftEdge), kLinkColour);
    // The full view and the one with every time: the name comes first.
    for (const char* mode : { "Alt+Shift+F10", "Alt+Shift+F5", "Alt+Shift+F8" }) {
        SCOPED_TRACE(mode);
        v.S().Press(mode);
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                std::vector<std::string> names = Names(v, kLeftEdge + 12);
                return names[1] == "~dirlink" && names[3] == "!broken" && names[5] == "@tolink";
            },
            "the marks"));
    }
    EXPECT_TRUE(v.Quit());
}

TEST(SymbolicLinks, TheInformationLineShowsWhereALinkLeads)
{
    VantorSession v(kWide);
    MakeLinks(v);
    ASSERT_TRUE(v.Start());
    struct Case {
        int row;
        std::string shown;
    };
    const Case cases[] = { { 1, "dirlink → real" }, { 3, "broken → nowhere" }, { 4, "target.txt" },
        { 5, "tolink → target.txt" } };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Down(v, c.row - at);
        at = c.row;
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.Text(kInfoRow, kLeftEdge, kLeftEdge + 30) == c.shown; }, c.shown));
    }
    EXPECT_TRUE(v.Quit());
}

TEST(SymbolicLinks, ALinkToADirectoryIsEnteredByItsOwnPathAndLeftBackToIt)
{
    for (const char* back : { "Enter", "Ctrl+PgUp" }) {
        SCOPED_TRACE(back);
        VantorSession v(kWide);
        MakeLinks(v);
        ASSERT_TRUE(v.Start());
        Down(v, 1);
        v.S().Press("Enter");
        std::string inside = v.Path("dirlink");
        ASSERT_TRUE(v.WaitForPrompt(inside));
        EXPECT_TRUE(v.S().Title().ends_with(" - " + inside)) << v.S().Title();
        EXPECT_NE(v.S().Row(1).find(inside), std::string::npos) << "the panel's title";
        EXPECT_EQ(v.Text(kFirstRow + 1, kLeftEdge, kBriefColumnEnd), "inner.txt");
        // Enter on "..", where the cursor stands, or Ctrl+PgUp.
        v.S().Press(back);
        ASSERT_TRUE(v.WaitForPrompt(v.Work()));
        ASSERT_TRUE(
            v.S().WaitUntil([&] { return v.Attr(kFirstRow + 1, kLeftEdge) == kCursorColour; },
                "the cursor on the link"));
        EXPECT_EQ(v.Text(kFirstRow + 1, kLeftEdge, kBriefColumnEnd), "~dirlink");
        EXPECT_TRUE(v.Quit());
    }
}

TEST(SymbolicLinks, DeletingALinkLeavesWhatItLeadsTo)
{
    VantorSession v(kWide);
    MakeLinks(v);
    ASSERT_TRUE(v.Start());
    Down(v, 1);
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("Do you want to delete"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.Text(kFirstRow + 1, kLeftEdge, kBriefColumnEnd) == "/real"; },
        "the link gone"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(v.Path("dirlink"))));
    EXPECT_TRUE(fs::exists(v.Path("real/inner.txt")));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
