// The quick search's text and the rows it finds: matching from a name's
// start whatever the case, growing only while something matches, taking
// characters back whole.
#include "panels/QuickSearch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class QuickSearchTest : public testing::Test {
protected:
    // All entries are pushed before any PanelEntry takes their addresses, so growing m_entries
    // cannot move them later; each name points into m_names.
    QuickSearchTest()
    {
        for (std::string& name : m_names) {
            FileEntry entry {};
            entry.size = sizeof(FileEntry);
            entry.name = name.data();
            m_entries.push_back(entry);
        }
        for (FileEntry& entry : m_entries)
            m_rows.emplace_back(&entry);
    }

    QuickSearch::Rows Rows() const { return m_rows; }

    // Types each character of `typed` in turn.
    void Type(QuickSearch& search, std::u32string_view typed)
    {
        for (char32_t ch : typed)
            search.Extend(ch, Rows());
    }

private:
    // Rows by index: .. 0, docs 1, .hidden 2, alpha.txt 3, beta.c 4, beta.h 5, Bravo.txt 6, café
    // 7, ÉTÉ 8, b 9.
    std::vector<std::string> m_names = { "..", "docs", ".hidden", "alpha.txt", "beta.c", "beta.h",
        "Bravo.txt", "café", "ÉTÉ", "b" };
    std::vector<FileEntry> m_entries;
    std::vector<PanelEntry> m_rows;
};

TEST_F(QuickSearchTest, FindsTheFirstRowBeginningWithThePrefix)
{
    struct Case {
        std::string prefix;
        int row;
    };
    // "b" finds beta.c at 4, not the exact name b at 9, because the first match wins; "lpha" fails
    // because only a name's start counts.
    const Case cases[] = {
        { "b", 4 },
        { "BETA.", 4 },
        { "beta.H", 5 },
        { "br", 6 },
        { "Bravo.txt", 6 },
        { "Bravo.txt2", -1 },
        { "CAFÉ", 7 },
        { "été", 8 },
        { ".", 0 },
        { ".h", 2 },
        { "x", -1 },
        { "lpha", -1 },
        { "", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickSearch::FindRow(Rows(), c.prefix), c.row) << c.prefix;
}

TEST_F(QuickSearchTest, TheTextGrowsOnlyWhileSomeRowMatches)
{
    QuickSearch search;
    EXPECT_FALSE(search.Running());
    // B finds beta.c; adding r moves to Bravo.txt, the only name beginning "br"; x fits no name
    // and is dropped.
    EXPECT_EQ(search.Extend(U'B', Rows()), 4);
    EXPECT_TRUE(search.Running());
    EXPECT_EQ(search.Extend(U'r', Rows()), 6);
    EXPECT_EQ(search.Extend(U'x', Rows()), -1);
    EXPECT_EQ(search.Text(), "Br") << "as typed, the failed character left out";
    EXPECT_EQ(search.Extend(U'A', Rows()), 6);
    EXPECT_EQ(search.Text(), "BrA");
}

TEST_F(QuickSearchTest, ACharacterNoNameBeginsWithStartsNothing)
{
    QuickSearch search;
    EXPECT_EQ(search.Extend(U'z', Rows()), -1);
    EXPECT_FALSE(search.Running());
    EXPECT_EQ(search.Text(), "");
    // With no rows FindRow's loop does not run, so Extend gives -1.
    EXPECT_EQ(QuickSearch().Extend(U'a', {}), -1) << "an empty listing";
}

TEST_F(QuickSearchTest, TakingBackRemovesWholeCharactersAndEndsWithTheLast)
{
    QuickSearch search;
    // Each step must still match café, or its character would be dropped and the text would
    // differ.
    Type(search, U"cAFÉ");
    EXPECT_EQ(search.Text(), "cAFÉ");
    EXPECT_TRUE(search.TakeBack());
    EXPECT_EQ(search.Text(), "cAF") << "both bytes of É go";
    Type(search, U"é");
    EXPECT_EQ(search.Text(), "cAFé");
    // Removes é, F and A, one whole character each.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(search.TakeBack());
    EXPECT_EQ(search.Text(), "c");
    EXPECT_TRUE(search.TakeBack());
    EXPECT_FALSE(search.Running());
    EXPECT_FALSE(search.TakeBack()) << "nothing runs any more";
}

TEST_F(QuickSearchTest, EndingSaysWhetherASearchRan)
{
    QuickSearch search;
    EXPECT_FALSE(search.End());
    Type(search, U"do");
    EXPECT_TRUE(search.End());
    EXPECT_FALSE(search.Running());
    // "a" finds alpha.txt at 3 rather than a name continuing "do".
    EXPECT_EQ(search.Extend(U'a', Rows()), 3) << "a new search starts from nothing";
    EXPECT_EQ(search.Text(), "a");
}

} // namespace
