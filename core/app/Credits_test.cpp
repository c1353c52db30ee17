// The credits screen's pages and where their text goes.
#include "app/Credits.h"
#include "app/CreditsPages.h"

#include <gtest/gtest.h>

namespace {

// Splits as Credits.cpp's Lines does: the text after the last LF, even when empty, is one more
// line.
std::vector<std::string> LinesOf(const std::string& page)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = page.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(page.substr(start, end - start));
    lines.push_back(page.substr(start));
    return lines;
}

TEST(CreditsPages, HaveTheirShapes)
{
    std::vector<std::string> pages = CreditsPages();
    // Fourteen pages in a fixed order; the index checks below depend on it.
    ASSERT_EQ(pages.size(), 14u);
    std::vector<std::string> logo = LinesOf(pages[0]);
    ASSERT_EQ(logo.size(), 5u);
    for (const std::string& line : logo) {
        EXPECT_GE(line.size(), 38u) << line;
        EXPECT_LE(line.size(), 39u) << line;
    }
    // Pages 5, 12 and 13 are the plain one-line texts; every other page from 1 to 11 is headed.
    for (int single : { 5, 12, 13 })
        EXPECT_EQ(LinesOf(pages[single]).size(), 1u) << single;
    EXPECT_EQ(pages[13], "Now you must return to the Vantor");
    for (int headed = 1; headed <= 11; ++headed) {
        if (headed == 5)
            continue;
        std::vector<std::string> lines = LinesOf(pages[headed]);
        ASSERT_GE(lines.size(), 4u) << headed;
        // The rule is as many line bytes as the heading has bytes.
        EXPECT_EQ(lines[1], std::string(lines[0].size(), '\xC4')) << headed;
        EXPECT_EQ(lines[2], "") << headed;
        for (size_t i = 3; i < lines.size(); ++i)
            EXPECT_LE(lines[i].size(), 53u) << lines[i];
    }
}

TEST(CreditsPages, NameNoPeopleButTheProjectAndItsLibraries)
{
    std::string all;
    for (const std::string& page : CreditsPages())
        all += page + "\n";
    // Each name is looked for as a substring of all the pages joined.
    for (const char* named : { "the Vantor maintainers", "libvterm", "utf8proc", "terminfo",
             "iconv", "zip", "gzip", "bzip2", "rar", "arj", "unace" })
        EXPECT_NE(all.find(named), std::string::npos) << named;
}

TEST(Credits, PlacesLinesAndCountsNoiseByTheScreen)
{
    // An 80 x 25 screen: the first fade-in frame scatters 1000 characters,
    // the second 960, the last none.
    EXPECT_EQ(CreditsNoiseCount(80, 25, 50), 1000);
    // 80 * 25 * 48 / 100 = 960.
    EXPECT_EQ(CreditsNoiseCount(80, 25, 48), 960);
    EXPECT_EQ(CreditsNoiseCount(80, 25, 0), 0);
    // One line stands on row H/2; five lines start two rows above it.
    EXPECT_EQ(CreditsTopRow(25, 1), 12);
    EXPECT_EQ(CreditsTopRow(25, 5), 10);
    // 24 / 2 - 4 / 2 = 10, so the four lines take rows 10 to 13.
    EXPECT_EQ(CreditsTopRow(24, 4), 10);
    EXPECT_EQ(CreditsColumn(80, 16), 32);
    // Integer halves: 17 / 2 is 8, so 16 and 17 both give 40 - 8 = 32.
    EXPECT_EQ(CreditsColumn(80, 17), 32);
    // 81 / 2 = 40 and 39 / 2 = 19 give 21.
    EXPECT_EQ(CreditsColumn(81, 39), 21);
}

} // namespace
