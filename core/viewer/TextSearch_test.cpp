// Finding a text in a file: forwards and backwards, across chunk borders,
// with and without case in every kind of text, and stopped.
#include "viewer/TextSearch.h"
#include "viewer/ViewerTestKit.h"

namespace {

// Each helper builds a fresh TextSearch with phase 0 and searches a file made by the test kit's
// Open; every search in a test shares one Progress, so its byte count adds up across them and a
// cancel set once stops all later searches.
class TextSearchTest : public viewertest::FileTest {
protected:
    int64_t Forward(const std::string& bytes, const std::string& text, int64_t from,
        int codePage = 65001, bool caseSensitive = true)
    {
        TextSearch search(text, codePage, caseSensitive);
        return search.Forward(Open(bytes), from, m_progress);
    }
    int64_t Backward(const std::string& bytes, const std::string& text, int64_t end,
        int codePage = 65001, bool caseSensitive = true)
    {
        TextSearch search(text, codePage, caseSensitive);
        return search.Backward(Open(bytes), end, m_progress);
    }

    TextSearch::Progress m_progress;
};

constexpr int64_t kNotFound = TextSearch::kNotFound;

// Forwards from just after the last match's start, backwards up to just
// before its last byte: overlapping matches are found going forwards only.
TEST_F(TextSearchTest, RepeatedSearchesMoveOn)
{
    // In "aaa" the text "aa" starts at 0 and at 1: from 1 the overlapping match at 1 is still
    // found, and from 2 only one byte is left.
    EXPECT_EQ(Forward("aaa", "aa", 0), 0);
    EXPECT_EQ(Forward("aaa", "aa", 1), 1);
    EXPECT_EQ(Forward("aaa", "aa", 2), kNotFound);
    // End 1 leaves only "a"; with end 3 the last match ending by 3 is the one at 1, not the one at
    // 0.
    EXPECT_EQ(Backward("aaa", "aa", 1), kNotFound);
    EXPECT_EQ(Backward("aaa", "aa", 3), 1);
    EXPECT_EQ(Backward("xaay", "aa", 3), 1) << "the match may end at the range's end";
    EXPECT_EQ(Backward("xaay", "aa", 2), kNotFound);
    // An empty text has an empty Pattern(), so nothing is ever found.
    EXPECT_EQ(Forward("abc", "", 0), kNotFound);
}

TEST_F(TextSearchTest, FindsMatchesAcrossChunkBorders)
{
    constexpr int64_t kChunk = TextSearch::kChunk;
    // Three chunks of dots with "needle" at kChunk-3 and 2*kChunk-1, each spanning a chunk border,
    // and at 3*kChunk-6, ending at the file's end.
    std::string bytes(3 * kChunk, '.');
    for (int64_t at : { kChunk - 3, 2 * kChunk - 1, 3 * kChunk - 6 })
        bytes.replace(static_cast<size_t>(at), 6, "needle");
    EXPECT_EQ(Forward(bytes, "needle", 0), kChunk - 3);
    EXPECT_EQ(Forward(bytes, "needle", kChunk - 2), 2 * kChunk - 1);
    EXPECT_EQ(Forward(bytes, "needle", 2 * kChunk), 3 * kChunk - 6);
    EXPECT_EQ(Backward(bytes, "needle", 3 * kChunk), 3 * kChunk - 6);
    // End 3*kChunk-1 cuts the last needle by a byte, so the one at 2*kChunk-1 wins; end 2*kChunk+4
    // stops one byte before that needle's end at 2*kChunk+5, leaving the first.
    EXPECT_EQ(Backward(bytes, "needle", 3 * kChunk - 1), 2 * kChunk - 1);
    EXPECT_EQ(Backward(bytes, "needle", 2 * kChunk + 4), kChunk - 3);
    EXPECT_EQ(m_progress.scanned.load() > 0, true) << "the searches counted what they read";
}

TEST_F(TextSearchTest, CaseAndCodePages)
{
    // Each case is the file's bytes, the typed UTF-8 text, the code page, the case flag and the
    // expected offset; the code page 0 cases hold UTF-16LE bytes, where "there" begins at byte 6
    // and a surrogate pair matches a four-byte UTF-8 character.
    struct Case {
        std::string bytes;
        std::string text;
        int codePage;
        bool caseSensitive;
        int64_t found;
    } cases[] = {
        { "Hello WORLD", "world", 65001, false, 6 },
        { "Hello WORLD", "world", 65001, true, kNotFound },
        { "xx \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", "привет", 65001, false, 3 },
        { "x\xC3\xA9T\xC3\xA9", "\xC3\x89t\xC3\x89", 65001, false, 1 },
        { "\xC3\xA9", "\xC3\x89", 65001, true, kNotFound },
        { "xx \xcf\xf0\xe8\xe2\xe5\xf2", "ПРИВЕТ", 1251, false, 3 },
        { "xx \xcf\xf0\xe8\xe2\xe5\xf2", "Привет", 1251, true, 3 },
        { "xx \xcf\xf0\xe8\xe2\xe5\xf2", "日本", 1251, false, kNotFound },
        { std::string("H\0i\0 \0t\0h\0e\0r\0e\0", 16), "THERE", 0, false, 6 },
        { std::string("H\0i\0 \0t\0h\0e\0r\0e\0", 16), "There", 0, true, kNotFound },
        { std::string("\x00\xD8\x00\xDC", 4), "\xF0\x90\x80\x80", 0, true, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Forward(c.bytes, c.text, 0, c.codePage, c.caseSensitive), c.found)
            << c.text << " " << c.codePage;
}

TEST_F(TextSearchTest, AStoppedSearchSaysSo)
{
    // Cancel is set before any byte is read, so both directions report kCancelled rather than the
    // match at 1.
    m_progress.cancel = true;
    EXPECT_EQ(Forward("abc", "b", 0), TextSearch::kCancelled);
    EXPECT_EQ(Backward("abc", "b", 3), TextSearch::kCancelled);
}

} // namespace
