/*
 * Tests EditHistory against a config that CfgTest prepares, with CfgInit run on "vantor.ini"
 * before each test and CfgShutdown after it. The NextRec and SetNextRec helpers read and force the
 * ring position directly in Editor_Files. The tests cover a file's place coming back in a new
 * EditHistory, new files wrapping round the ring, and the search strings shared with the viewer's
 * section.
 */
#include "config/CfgTestSupport.h"
#include "editor/EditHistory.h"

#include <gtest/gtest.h>

namespace {

class EditHistoryTest : public CfgTest {
protected:
    void SetUp() override
    {
        CfgTest::SetUp();
        // The config starts after the base setup and is shut down before the base teardown, in
        // reverse order.
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
    }
    void TearDown() override
    {
        CfgShutdown();
        CfgTest::TearDown();
    }

    static int32_t NextRec()
    {
        CfgHandle section = CfgOpen("Editor_Files");
        int32_t next = -1;
        CfgQueryDw(section, "NextRec", &next);
        CfgClose(section);
        return next;
    }
    static void SetNextRec(int32_t next)
    {
        CfgHandle section = CfgOpen("Editor_Files");
        CfgSetDw(section, "NextRec", next);
        CfgClose(section);
    }
};

TEST_F(EditHistoryTest, AFileOpenedAgainGetsItsPlaceBack)
{
    const EditPlace place { { 12, 3 }, 7, 1251 };
    {
        // The inner scope destroys this history, closing its section, before the second one reads
        // the record.
        EditHistory history;
        EXPECT_FALSE(history.Open("/a/file"));
        // In an empty config, NextRec is missing and reads as slot 0.
        EXPECT_EQ(history.Index(), 0);
        EXPECT_EQ(NextRec(), 1) << "taken at once";
        history.Store("/a/file", place);
    }
    EditHistory history;
    std::optional<EditPlace> found = history.Open("/a/file");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cursor, place.cursor);
    EXPECT_EQ(found->top, place.top);
    EXPECT_EQ(found->codePage, place.codePage);
    EXPECT_EQ(NextRec(), 1) << "a known file takes no new record";
    // A temporary history: "/a/FILE" matches no name, so it takes a new slot.
    EXPECT_FALSE(EditHistory().Open("/a/FILE")) << "names compare exactly";
}

// The ring: a new file takes the record "NextRec" names, and 50 reads back
// as 0.
TEST_F(EditHistoryTest, NewFilesGoRoundTheRing)
{
    // Fifty new files fill slots 0 to 49 and leave NextRec at 50.
    for (int i = 0; i < EditHistory::kRecords; ++i) {
        EditHistory history;
        history.Open("/f" + std::to_string(i));
        history.Store("/f" + std::to_string(i), {});
    }
    EXPECT_EQ(NextRec(), 50);
    EditHistory wrapped;
    // 50 is out of range, so the new file takes slot 0 and NextRec becomes 1.
    EXPECT_FALSE(wrapped.Open("/new"));
    EXPECT_EQ(wrapped.Index(), 0);
    EXPECT_EQ(NextRec(), 1);

    // Forcing 49 shows that the last slot is taken directly and NextRec becomes 50, which wraps on
    // the next new file.
    SetNextRec(49);
    EditHistory last;
    last.Open("/newer");
    EXPECT_EQ(last.Index(), 49);
    EXPECT_EQ(NextRec(), 50);
}

TEST_F(EditHistoryTest, TheSearchTextsAreSharedWithTheViewer)
{
    std::string search = "x";
    std::string replace = "y";
    // Nothing is stored yet, so "x" and "y" are overwritten with empty strings.
    EditHistory::LoadSearch(&search, &replace);
    EXPECT_EQ(search, "");
    EXPECT_EQ(replace, "");
    CfgHandle viewer = CfgOpen("Viewer_Files");
    CfgSetSz(viewer, "SearchString", "from the viewer");
    CfgClose(viewer);
    EditHistory::LoadSearch(&search, &replace);
    EXPECT_EQ(search, "from the viewer");
    // A non-ASCII string comes back unchanged.
    EditHistory::StoreSearch("été", "summer");
    EditHistory::LoadSearch(&search, &replace);
    EXPECT_EQ(search, "été");
    EXPECT_EQ(replace, "summer");
}

} // namespace
