/*
 * Tests CommandHistory: recall and wrapping in memory, and, through the store, trimming to
 * kStored, renumbering, missing entries and clamped counts.
 */
#include "app/AppTestSupport.h"
#include "app/CommandHistory.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string>;

TEST(CommandHistory, RunningALineAgainAddsNoEntryAndOnlyMovesThePosition)
{
    CommandHistory history;
    history.Add("make");
    history.Add("ls -l");
    EXPECT_EQ(history.Position(), 2);
    // "make" is found at index 0, so the position becomes 1 and the list does not grow.
    history.Add("make");
    EXPECT_EQ(history.Entries(), (Entries { "make", "ls -l" }));
    EXPECT_EQ(history.Position(), 1);
    // The next step back recalls the line just run.
    EXPECT_EQ(*history.Previous(), "make");
    // The comparison is exact.
    history.Add("Make");
    EXPECT_EQ(history.Entries().size(), 3u);
}

TEST(CommandHistory, StepsWrapAroundBothEnds)
{
    CommandHistory history;
    EXPECT_EQ(history.Previous(), nullptr);
    EXPECT_EQ(history.Next(), nullptr);
    for (const char* line : { "a", "b", "c" })
        history.Add(line);
    // After three adds the position is 3; Previous clamps it to 2, steps down to 0, then wraps to
    // 2, and Next from 2 wraps to 0.
    EXPECT_EQ(*history.Previous(), "c");
    EXPECT_EQ(*history.Previous(), "b");
    EXPECT_EQ(*history.Previous(), "a");
    EXPECT_EQ(*history.Previous(), "c");
    EXPECT_EQ(*history.Next(), "a");
    EXPECT_EQ(*history.Next(), "b");
    EXPECT_EQ(*history.Next(), "c");
    EXPECT_EQ(*history.Next(), "a");
}

class CommandHistoryStore : public ConfigTest { };

TEST_F(CommandHistoryStore, OnlyTheLastFiftyAreStoredOldestFirst)
{
    CommandHistory history;
    for (int i = 0; i < 60; ++i)
        history.Add("command " + std::to_string(i));
    {
        OpenSection section("History");
        history.Store(section);
    }
    Reopen();
    OpenSection section("History");
    int32_t count = 0;
    ASSERT_EQ(CfgQueryDw(section, "numHistory", &count), 0);
    // Sixty adds leave 60 entries; Store keeps the last 50, so "command 10" is stored as "0".
    EXPECT_EQ(count, 50);
    char text[64];
    ASSERT_EQ(CfgQuerySz(section, "0", text, sizeof text), 0);
    EXPECT_STREQ(text, "command 10");
    ASSERT_EQ(CfgQuerySz(section, "49", text, sizeof text), 0);
    EXPECT_STREQ(text, "command 59");
    CommandHistory loaded;
    loaded.Load(section);
    ASSERT_EQ(loaded.Entries().size(), 50u);
    EXPECT_EQ(loaded.Entries().back(), "command 59");
    // Load leaves the position at 0, as Clear sets it.
    EXPECT_EQ(loaded.Position(), 0);
}

TEST_F(CommandHistoryStore, MissingEntriesAreEmptyAndADamagedCountIsBounded)
{
    OpenSection section("History");
    CfgSetDw(section, "numHistory", 3);
    CfgSetSz(section, "0", "first");
    CfgSetSz(section, "2", "third");
    CommandHistory history;
    history.Load(section);
    // Entry "1" is missing and reads as empty.
    EXPECT_EQ(history.Entries(), (Entries { "first", "", "third" }));

    CfgSetDw(section, "numHistory", 2000000000);
    history.Load(section);
    // 2000000000 is clamped to 4096, and only the last kStored of those are read.
    EXPECT_EQ(history.Entries().size(), static_cast<size_t>(CommandHistory::kStored));
    CfgSetDw(section, "numHistory", -5);
    history.Load(section);
    // A negative count clamps to 0.
    EXPECT_TRUE(history.Entries().empty());
}

} // namespace
