/*
 * Checks LineStore against a plain vector of strings. Each line's text is its decimal number,
 * unique within a test, and the store is read back through ForEach, so a misplaced line shows as a
 * wrong number.
 */
#include "editor/LineStore.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<EditLine> Numbered(size_t first, size_t count)
{
    std::vector<EditLine> lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back(EditLine::Owned(std::to_string(first + i), LineEnd::Lf));
    return lines;
}

std::vector<std::string> Texts(const LineStore& store)
{
    std::vector<std::string> texts;
    store.ForEach(0, [&](const EditLine& line) {
        texts.emplace_back(line.Text());
        return true;
    });
    return texts;
}

// Random inserts and removals of every size, small and many blocks long,
// against a plain vector of the same texts.
TEST(LineStoreTest, InsertsAndRemovalsKeepEveryLineInItsPlace)
{
    LineStore store;
    std::vector<std::string> expected;
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(7);
    size_t next = 0;
    for (int round = 0; round < 400; ++round) {
        // One round in four uses up to 2999 lines, more than a block holds, so Insert's
        // many-blocks path and removals across blocks are both exercised.
        size_t count = random() % 4 == 0 ? random() % 3000 : random() % 40;
        // `at` may equal the size, which appends.
        size_t at = expected.empty() ? 0 : random() % (expected.size() + 1);
        if (random() % 3 != 0 || expected.empty()) {
            store.Insert(at, Numbered(next, count));
            std::vector<std::string> added;
            for (size_t i = 0; i < count; ++i)
                added.push_back(std::to_string(next + i));
            expected.insert(
                expected.begin() + static_cast<ptrdiff_t>(at), added.begin(), added.end());
            next += count;
        } else {
            std::vector<EditLine> taken = store.Take(at, count);
            // Mirrors Take's clamping: at most `count` lines, from `at` to the end.
            size_t removed = std::min(count, expected.size() - std::min(at, expected.size()));
            ASSERT_EQ(taken.size(), removed);
            for (size_t i = 0; i < removed; ++i)
                ASSERT_EQ(taken[i].Text(), expected[at + i]);
            expected.erase(expected.begin() + static_cast<ptrdiff_t>(at),
                expected.begin() + static_cast<ptrdiff_t>(at + removed));
        }
        ASSERT_EQ(store.Count(), expected.size());
        if (!expected.empty()) {
            // One random line per round is read through At and so through BlockOf.
            size_t probe = random() % expected.size();
            ASSERT_EQ(store.At(probe).Text(), expected[probe]) << "line " << probe;
        }
    }
    EXPECT_EQ(Texts(store), expected);
}

TEST(LineStoreTest, ForEachStartsAtAnyLineAndStopsWhenAsked)
{
    LineStore store;
    store.Insert(0, Numbered(0, 2000));
    std::vector<std::string> seen;
    store.ForEach(1500, [&](const EditLine& line) {
        seen.emplace_back(line.Text());
        // False after the third line, so exactly three are seen.
        return seen.size() < 3;
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "1500", "1501", "1502" }));
}

} // namespace

// A store moved into another that held lines of its own (a text loaded
// over the one shown): the old lines go, the moved ones stay editable, and
// the store moved from can be filled again.
TEST(LineStoreTest, MovedStoresKeepTheirLines)
{
    LineStore shown;
    shown.Insert(0, Numbered(0, 3000));
    LineStore loaded;
    loaded.Insert(0, Numbered(5000, 2000));
    shown = std::move(loaded);
    shown.Insert(1000, Numbered(9000, 600));
    // 2000 loaded lines plus 600 inserted; the last is still 5000 + 1999 = 6999.
    EXPECT_EQ(shown.Count(), 2600u);
    EXPECT_EQ(shown.At(0).Text(), "5000");
    EXPECT_EQ(shown.At(1000).Text(), "9000");
    EXPECT_EQ(shown.At(2599).Text(), "6999");
    // The moved-from store has no pool; this Append makes one.
    loaded.Append(EditLine::Owned("again", LineEnd::None));
    EXPECT_EQ(loaded.At(loaded.Count() - 1).Text(), "again");
    LineStore kept(std::move(shown));
    kept.Take(0, 1000);
    EXPECT_EQ(kept.At(0).Text(), "9000");
}
