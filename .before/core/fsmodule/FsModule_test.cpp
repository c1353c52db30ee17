// The module as a whole: its record, its messages, and its end while jobs
// still run.
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModuleState.h"
#include "fsmodule/FsModuleTestKit.h"
#include "host/Plugins.h"
#include "platform/Text.h"
#include "vantor/Kernel.h"

#include <thread>

namespace {

using namespace fstest;

TEST(FsModuleRecordTest, NamesTheEntryPointsOfModuleZero)
{
    const PluginRecord* record = FsModuleRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->VOpenPlugin, FS_VOpenPlugin);
    EXPECT_EQ(record->VFindFiles, FS_VFindFiles);
    EXPECT_EQ(record->VDeleteFiles, FS_VDeleteFiles);
    // These answers are asked with a null instance, so they must not need one.
    EXPECT_EQ(record->VGetFlags(nullptr), 1) << "a local directory";
    EXPECT_EQ(record->VProcessInput(nullptr, nullptr), 1) << "the panel handles the key";
    EXPECT_EQ(record->VOpenFile, nullptr);
}

TEST(FsMessagesTest, ErrorCodesHaveTheirSentences)
{
    // Pairs of an error code and its string id. Codes with no sentence of their own, here -2, 7
    // and 254, all fall to the same id.
    const std::pair<int, int> codes[] = {
        { 0, 1101 },
        { 2, 1103 },
        { 3, 1104 },
        { 5, 1106 },
        { 32, 1128 },
        { 99, 1133 },
        { 145, 1141 },
        { 183, 1145 },
        { 253, 1147 },
        { -2, 1100 },
        { 7, 1100 },
        { 254, 1100 },
    };
    for (auto [code, string] : codes)
        EXPECT_EQ(FsErrorString(code), string) << code;
}

// Every text exists, and an error fits the box's one row of 46 columns.
TEST(FsMessagesTest, TheLanguageHasEveryText)
{
    uitest::LanguageScope language(uitest::LanguageScope::English());
    // The whole block of ids is checked, so a gap in the language's error texts fails here.
    for (int id = 1100; id <= 1147; ++id) {
        std::string text = Str(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_LE(Text::Width(text), 46) << id;
    }
    for (int id : { 1015, 1016, 1018, 1159 })
        EXPECT_FALSE(Str(id).empty()) << id;
    // Dialog 107 is the one FS_VDeleteFiles creates for its progress window, and it must contain
    // item 203.
    ResDlg* window = ResLoadDlg(ResGetLanguage(), 107);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(std::any_of(window->items, window->items + window->count,
        [](const ResDlgItem& item) { return item.id == 203; }));
    ResFreeDlg(window);
}

TEST(FsMessagesTest, ALongPathKeepsItsEndInTheTitle)
{
    // Sixty columns of directory alone exceed the title's 44, so the path has to be cut, and the
    // cut must come at its front.
    std::string path = "/" + std::string(60, 'x') + "/日本語のファイル.txt";
    FsBox box = FsErrorBox(path, 5, kRetryCancel, 4);
    EXPECT_TRUE(box.title.starts_with("…")) << box.title;
    EXPECT_TRUE(box.title.ends_with("/日本語のファイル.txt")) << box.title;
    EXPECT_LE(Text::Width(box.title), 44);
    EXPECT_EQ(FsErrorBox("/short", 5, kRetryCancel, 4).title, "/short");
}

// A job that runs until it is told, or until the module terminates.
class PretendJob {
public:
    // The constructor waits until the thread holds its FsRunningJob, so the job is already counted
    // when a test terminates the module.
    PretendJob()
        : m_thread([this] {
            FsRunningJob running;
            m_started = true;
            // The thread leaves on Release or on the terminating flag, and leaving destroys
            // FsRunningJob, which lowers the count.
            while (!m_release && !FsModuleState::Get().Terminating())
                KeSleep(1);
        })
    {
        while (!m_started)
            KeSleep(1);
    }
    ~PretendJob() { m_thread.join(); }
    void Release() { m_release = true; }

private:
    std::atomic<bool> m_started { false };
    std::atomic<bool> m_release { false };
    std::thread m_thread;
};

class TerminateTest : public ModuleTest {
protected:
    void TearDown() override
    {
        // Each test terminates the module, so TearDown initializes it again for the tests that
        // follow.
        FS_VInitialize(nullptr, 0);
        ModuleTest::TearDown();
    }
    Desk m_desk;
};

TEST_F(TerminateTest, WithoutJobsItEndsAtOnce)
{
    std::vector<SeenBox> seen = m_desk.Run(U"", [] { FS_VTerminate(0); });
    EXPECT_EQ(seen, std::vector<SeenBox> {});
    EXPECT_TRUE(FsModuleState::Get().Terminating());
}

TEST_F(TerminateTest, YesStopsTheRunningJobs)
{
    PretendJob job;
    // The "y" answers the question box; the job then sees Terminating and ends before Run returns.
    std::vector<SeenBox> seen = m_desk.Run(U"y", [] { FS_VTerminate(0); });
    EXPECT_EQ(seen, (std::vector<SeenBox> { { "", Str(1018) } }));
    EXPECT_EQ(FsModuleState::Get().RunningJobs(), 0);
}

// No waits: the wait box closes by itself when the last job ends.
TEST_F(TerminateTest, NoWaitsUntilTheJobsHaveEnded)
{
    PretendJob job;
    // The job is released only once the wait box shows, so the box has to close by itself when the
    // count reaches zero.
    m_desk.onBox = [&](const SeenBox& box) {
        if (box.text == Str(1159))
            job.Release();
    };
    // The NUL is appended as a separate character because a u32string built from a literal stops
    // at its first NUL.
    std::vector<SeenBox> seen = m_desk.Run(std::u32string(U"n") + U'\0', [] { FS_VTerminate(0); });
    EXPECT_EQ(seen, (std::vector<SeenBox> { { "", Str(1018) }, { "", Str(1159) } }));
    EXPECT_EQ(FsModuleState::Get().RunningJobs(), 0);
}

} // namespace
