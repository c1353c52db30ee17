// The viewer's history in the configuration: a record per file, a ring of
// 50 that replaces record "NextRec" once full, and the search text.
#include "viewer/ViewHistory.h"
#include "viewer/ViewerTestKit.h"

#include <cstdlib>

namespace {

class ViewHistoryTest : public viewertest::FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        m_section = CfgOpen(ViewHistory::kSection);
    }
    void TearDown() override
    {
        CfgClose(m_section);
        CfgShutdown();
        FileTest::TearDown();
    }

    // Views `path` once, leaving it at `top`; returns where it started.
    ViewState View(const std::string& path, int64_t top = 0)
    {
        ViewHistory history(m_section);
        ViewState state;
        history.Find(path, state);
        ViewState started = state;
        state.top = top;
        history.Store(path, state);
        return started;
    }
    int NextRecord()
    {
        int32_t next = -1;
        CfgQueryDw(m_section, "NextRec", &next);
        return next;
    }
    std::string NameOf(int index)
    {
        char name[64] = {};
        CfgQuerySz(m_section, ("FileName" + std::to_string(index)).c_str(), name, sizeof name);
        return name;
    }

    CfgHandle m_section = nullptr;
};

TEST_F(ViewHistoryTest, AFileStartsWhereItWasLeft)
{
    EXPECT_EQ(View("/a", 100).top, 0);
    ViewHistory history(m_section);
    ViewState state;
    state.mode = ViewState::Hex;
    state.codePage = TextCodec::kUnicode;
    history.Find("/b", state);
    history.Store("/b", state);
    EXPECT_EQ(View("/a").top, 100);
    ViewState b = View("/b");
    EXPECT_EQ(b.mode, ViewState::Hex);
    EXPECT_EQ(b.codePage, TextCodec::kUnicode);
    EXPECT_EQ(View("/A").top, 0) << "names compare exactly";
    EXPECT_EQ(NameOf(2), "/A");
}

// Free slots fill first; then record NextRec is replaced and NextRec moves
// on, past 49 to 50, which reads as 0.
TEST_F(ViewHistoryTest, TheRingReplacesRecordNextRec)
{
    for (int i = 0; i < ViewHistory::kRecords; ++i)
        View("/file" + std::to_string(i), i);
    EXPECT_EQ(NextRecord(), 49);
    View("/new");
    EXPECT_EQ(NameOf(49), "/new");
    EXPECT_EQ(NextRecord(), 50);
    View("/newer");
    EXPECT_EQ(NameOf(0), "/newer");
    EXPECT_EQ(NextRecord(), 1);
    EXPECT_EQ(View("/file5").top, 5);
    EXPECT_EQ(NextRecord(), 1) << "a file found again keeps its record";
}

TEST_F(ViewHistoryTest, TheSearchTextIsKeptWhole)
{
    ViewHistory history(m_section);
    EXPECT_EQ(history.SearchText(), "");
    history.SetSearchText("needle");
    EXPECT_EQ(history.SearchText(), "needle");
    std::string longText = std::string(510, 'x') + "\xC3\xA9\xC3\xA9";
    history.SetSearchText(longText);
    EXPECT_EQ(history.SearchText(), longText.substr(0, 510)) << "cut before a character";
}

} // namespace
