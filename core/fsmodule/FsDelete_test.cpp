// Deleting: files, trees, links, names that are not UTF-8, deep trees, the
// read-only and non-empty questions with their answers for all, Cancel,
// and failures reported per entry while the rest is still deleted.
#include "fsmodule/FsModuleState.h"
#include "fsmodule/FsModuleTestKit.h"

#include <dirent.h>

namespace {

using namespace fstest;

class DeleteTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        MakeDir("work");
    }

    // Deletes `names` of the directory "work" with `flags`.
    void Delete(Entries names, uint32_t flags)
    {
        Instance instance = Open(Path("work"));
        EXPECT_EQ(FS_VDeleteFiles(instance.get(), names.Data(), names.Count(), flags), 0);
    }

    // The same on a desktop, answering its questions with `answers`.
    std::vector<SeenBox> DeleteAsked(Entries names, std::u32string answers, uint32_t flags = 0)
    {
        return m_desk.Run(answers, [&] { Delete(std::move(names), flags); });
    }

    // What is left in "work", sorted, with subdirectories as "dir/name".
    std::vector<std::string> Left() const
    {
        std::vector<std::string> names;
        std::string base = Path("work/");
        for (const auto& item : std::filesystem::recursive_directory_iterator(base))
            names.push_back(item.path().string().substr(base.size()));
        std::sort(names.begin(), names.end());
        return names;
    }

    // A question names what it asks about.
    SeenBox Question(const std::string& name, int text) const { return { Path(name), Str(text) }; }
    SeenBox Error(const std::string& name, int text) const { return { Path(name), Str(text) }; }

    Desk m_desk;
};

using Names = std::vector<std::string>;

TEST_F(DeleteTest, DeletesFilesTreesAndEveryKindOfEntryQuietly)
{
    MakeFile("work/file");
    MakeDir("work/dir");
    MakeFile("work/dir/a");
    MakeDir("work/dir/sub");
    MakeFile("work/dir/sub/.hidden");
    MakeDir("work/dir/empty");
    MakeFile("work/bad\xff\xfe");
    MakeFile("work/dir/sub/also\xc3(bad");
    ASSERT_EQ(mkfifo(Path("work/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(Path("work/dir/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere", Path("work/broken").c_str()), 0);
    MakeFile("work/kept");
    Delete({ "file", "dir", "bad\xff\xfe", "fifo", "broken" }, kOpQuiet);
    EXPECT_EQ(Left(), Names { "kept" });
}

// A link is removed itself; what it leads to is never entered.
TEST_F(DeleteTest, ALinkToADirectoryGoesWithoutItsTarget)
{
    MakeDir("target");
    MakeFile("target/precious");
    ASSERT_EQ(symlink(Path("target").c_str(), Path("work/link").c_str()), 0);
    MakeDir("work/tree");
    ASSERT_EQ(symlink(Path("target").c_str(), Path("work/tree/inner-link").c_str()), 0);
    Delete({ "link", "tree" }, kOpQuiet | kOpDeleteNonEmpty);
    EXPECT_EQ(Left(), Names {});
    EXPECT_TRUE(Exists("target/precious"));
}

TEST_F(DeleteTest, FlagsAnswerTheQuestionsForEveryEntry)
{
    struct Case {
        uint32_t flags;
        Names left;
    };
    const Case cases[] = {
        { kOpQuiet, {} },
        { kOpQuiet | kOpSkipReadOnly, { "full", "full/read-only", "read-only" } },
        { kOpQuiet | kOpSkipNonEmpty, { "full", "full/read-only" } },
        { kOpDeleteReadOnly | kOpDeleteNonEmpty, {} },
    };
    for (const Case& c : cases) {
        MakeFile("work/read-only", 0444);
        MakeFile("work/plain");
        MakeDir("work/full");
        MakeFile("work/full/read-only", 0444);
        MakeDir("work/empty");
        if (c.flags & kOpQuiet)
            Delete({ "read-only", "plain", "full", "empty" }, c.flags);
        else
            EXPECT_EQ(DeleteAsked({ "read-only", "plain", "full", "empty" }, U"", c.flags),
                std::vector<SeenBox> {});
        EXPECT_EQ(Left(), c.left) << std::hex << c.flags;
        std::filesystem::remove_all(Path("work/full"));
        std::filesystem::remove(Path("work/read-only"));
    }
}

// Longer than any path the kernel takes, and deeper than the descriptors
// the deletion keeps open.
TEST_F(DeleteTest, ADeepTreeIsDeletedWithoutLeakingDescriptors)
{
    const std::string name(60, 'd');
    int fd = open(Path("work").c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
        int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    close(openat(fd, "bottom", O_CREAT | O_WRONLY, 0644));
    close(fd);
    auto openDescriptors
        = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    long before = openDescriptors();
    Delete({ name }, kOpQuiet);
    EXPECT_EQ(Left(), Names {});
    EXPECT_EQ(openDescriptors(), before);
}

// Only names within the directory are deleted; "..", and anything that
// would reach elsewhere, never.
TEST_F(DeleteTest, NamesThatLeadElsewhereAreRefused)
{
    MakeFile("victim");
    MakeFile("work/file");
    Delete({ "..", "../victim", ".", "", "file/" }, kOpQuiet);
    EXPECT_TRUE(Exists("victim"));
    EXPECT_EQ(Left(), Names { "file" });
}

TEST_F(DeleteTest, ATerminatingModuleDeletesNothingMore)
{
    MakeFile("work/file");
    FsModuleState::Get().SetTerminating();
    Delete({ "file" }, kOpQuiet);
    FS_VInitialize(nullptr, 0);
    EXPECT_EQ(Left(), Names { "file" });
}

// The entries go from the last to the first: 3, 2, 1.
TEST_F(DeleteTest, TheReadOnlyQuestion)
{
    struct Case {
        std::u32string answers;
        Names left;
        size_t questions;
    };
    const Case cases[] = {
        { U"yny", { "2" }, 3 },
        { U"a", {}, 1 },
        { U"l", { "1", "2", "3" }, 1 },
        { U"nc", { "1", "2", "3" }, 2 },
    };
    for (const Case& c : cases) {
        for (const char* name : { "1", "2", "3" })
            MakeFile(std::string("work/") + name, 0444);
        std::vector<SeenBox> seen = DeleteAsked({ "1", "2", "3" }, c.answers);
        EXPECT_EQ(Left(), c.left);
        std::vector<SeenBox> expected
            = { Question("work/3", 1015), Question("work/2", 1015), Question("work/1", 1015) };
        expected.resize(c.questions);
        EXPECT_EQ(seen, expected);
        std::filesystem::remove_all(Path("work"));
        MakeDir("work");
    }
}

// The progress window shows the file asked about.
TEST_F(DeleteTest, TheProgressWindowShowsTheEntryAskedAbout)
{
    MakeFile("work/guarded", 0444);
    std::vector<SeenBox> seen = DeleteAsked({ "guarded" }, U"n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(m_desk.screens[0].find("/work/guarded"), std::string::npos) << m_desk.screens[0];
}

// All for read-only files holds inside directories too, but a non-empty
// directory is still asked about.
TEST_F(DeleteTest, AllForReadOnlyFilesStillAsksForADirectory)
{
    MakeDir("work/dir");
    MakeFile("work/dir/inner", 0444);
    MakeFile("work/read-only", 0444);
    std::vector<SeenBox> seen = DeleteAsked({ "dir", "read-only" }, U"ay");
    EXPECT_EQ(Left(), Names {});
    EXPECT_EQ(seen,
        (std::vector<SeenBox> { Question("work/read-only", 1015), Question("work/dir", 1016) }));
}

TEST_F(DeleteTest, TheNonEmptyQuestionInsideATree)
{
    struct Case {
        std::u32string answers;
        Names left;
        // Question 1016 about a directory, or its error 1141.
        std::vector<std::pair<const char*, int>> boxes;
    };
    // clang-format off
    const Case cases[] = {
        { U"yns", { "dir", "dir/sub", "dir/sub/file" },
            { { "work/dir", 1016 }, { "work/dir/sub", 1016 }, { "work/dir", 1141 } } },
        { U"a", {}, { { "work/dir", 1016 } } },
        // Skip all keeps every non-empty directory; an empty one still goes.
        { U"l", { "dir", "dir/g", "dir/sub", "dir/sub/file" }, { { "work/dir", 1016 } } },
    };
    // clang-format on
    for (const Case& c : cases) {
        MakeDir("work/dir");
        MakeDir("work/dir/sub");
        MakeFile("work/dir/sub/file");
        MakeFile("work/dir/g");
        MakeDir("work/empty");
        std::vector<SeenBox> seen = DeleteAsked({ "empty", "dir" }, c.answers);
        std::vector<SeenBox> expected;
        for (auto [name, text] : c.boxes)
            expected.push_back(text == 1016 ? Question(name, text) : Error(name, text));
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(Left(), c.left);
        std::filesystem::remove_all(Path("work"));
        MakeDir("work");
    }
}

TEST_F(DeleteTest, CancelStopsTheJobAndKeepsWhatIsDone)
{
    MakeFile("work/1");
    MakeDir("work/2");
    MakeFile("work/2/inside");
    MakeFile("work/3");
    std::vector<SeenBox> seen = DeleteAsked({ "1", "2", "3" }, U"c");
    EXPECT_EQ(seen, std::vector<SeenBox> { Question("work/2", 1016) });
    EXPECT_EQ(Left(), (Names { "1", "2", "2/inside" }));
}

// As a user who may not delete everything: each failure has its box, and
// the rest is deleted all the same.
TEST_F(DeleteTest, FailuresAreReportedPerEntryAndTheRestIsDeleted)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to set the tree up for another user";
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(chown(Path("work").c_str(), kNobody, kNobody), 0);
    for (const char* name : { "work/a", "work/b" }) {
        MakeFile(name);
        ASSERT_EQ(chown(Path(name).c_str(), kNobody, kNobody), 0);
    }
    MakeDir("work/locked");
    MakeFile("work/locked/inner");
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    int status = RunAsNobody([&] {
        std::vector<SeenBox> seen = DeleteAsked({ "a", "locked", "b" }, U"yrss");
        std::string report;
        for (const SeenBox& box : seen)
            report += box.title + "\t" + box.text + "\n";
        return write(channel[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 1;
    });
    close(channel[1]);
    ASSERT_EQ(status, 0);
    std::string report(4096, '\0');
    report.resize(std::max<ssize_t>(read(channel[0], report.data(), report.size()), 0));
    close(channel[0]);
    std::string inner = Error("work/locked/inner", 1106).title + "\t" + Str(1106) + "\n";
    EXPECT_EQ(report,
        Path("work/locked") + "\t" + Str(1016) + "\n" + inner + inner + Path("work/locked") + "\t"
            + Str(1141) + "\n");
    EXPECT_EQ(Left(), (Names { "locked", "locked/inner" }));
}

// Skip all in a failure's box skips every further failure of that kind
// without asking; a failure of another kind is still asked about.
TEST_F(DeleteTest, SkipAllSkipsEveryFurtherFailureOfTheSameKind)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to set the tree up for another user";
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(chown(Path("work").c_str(), kNobody, kNobody), 0);
    for (const char* name : { "work/l1", "work/l2" }) {
        MakeDir(name);
        MakeFile(std::string(name) + "/inner");
    }
    MakeFile("work/a");
    ASSERT_EQ(chown(Path("work/a").c_str(), kNobody, kNobody), 0);
    int status = RunAsNobody([&] {
        std::vector<SeenBox> seen = DeleteAsked({ "l1", "l2", "a" }, U"all");
        std::vector<SeenBox> expected { Question("work/l2", 1016), Error("work/l2/inner", 1106),
            Error("work/l2", 1141) };
        return seen == expected ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Left(), (Names { "l1", "l1/inner", "l2", "l2/inner" }));
}

} // namespace
