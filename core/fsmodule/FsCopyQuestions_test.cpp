// Copying and moving with the user: the questions about existing and
// read-only targets with their answers for all, failures on the way (a
// full file system, an unreadable file) that lose nothing, Cancel in the
// middle of a long copy, and a job sent to the background.
#include "fsmodule/FsCopyTestKit.h"
#include "platform/KernelCore.h"

#include <fcntl.h>
#include <sys/resource.h>

namespace {

using namespace fstest;

class CopyQuestionTest : public CopyTest {
protected:
    // "new" files in "from" and "old" ones of the same names in "to".
    void MakePairs(std::initializer_list<std::string> names, mode_t targetMode = 0644)
    {
        for (const std::string& name : names) {
            WriteWholeFile(Path("from/" + name), "new");
            WriteWholeFile(Path("to/" + name), "old");
            ASSERT_EQ(chmod(Path("to/" + name).c_str(), targetMode), 0);
        }
    }
    std::string Contents(const std::string& name) const { return ReadWholeFile(Path(name)); }
    // No temporary place of a copy is left beside the targets.
    bool NothingLeftIn(const std::string& directory) const
    {
        for (const std::string& name : Tree(directory)) {
            if (name.find(".vantor-") != std::string::npos)
                return false;
        }
        return true;
    }
};

// The entries go from the last to the first: 3, 2, 1.
TEST_F(CopyQuestionTest, TheOverwriteQuestion)
{
    struct Case {
        std::u32string answers;
        std::string contents; // of 1, 2 and 3
        size_t questions;
    };
    const Case cases[] = {
        { U"yny", "new old new", 3 },
        { U"a", "new new new", 1 },
        { U"l", "old old old", 1 },
        { U"nc", "old old old", 2 },
    };
    for (const Case& c : cases) {
        MakePairs({ "1", "2", "3" });
        std::vector<SeenBox> seen = GetAsked({ "1", "2", "3" }, "../to", c.answers);
        EXPECT_EQ(Contents("to/1") + " " + Contents("to/2") + " " + Contents("to/3"), c.contents)
            << std::string(c.answers.begin(), c.answers.end());
        ASSERT_EQ(seen.size(), c.questions);
        EXPECT_EQ(seen[0], Box(Path("to/3"), 1150));
        EXPECT_TRUE(NothingLeftIn(Path("to")));
    }
}

TEST_F(CopyQuestionTest, AllHoldsInsideDirectoriesToo)
{
    MakeDir("from/dir");
    MakeDir("from/dir/sub");
    MakeDir("to/dir");
    MakeDir("to/dir/sub");
    MakePairs({ "dir/a", "dir/sub/b", "c" });
    std::vector<SeenBox> seen = GetAsked({ "dir", "c" }, "../to", U"a");
    EXPECT_EQ(seen, std::vector<SeenBox> { Box(Path("to/c"), 1150) });
    EXPECT_EQ(Contents("to/dir/a") + Contents("to/dir/sub/b") + Contents("to/c"), "newnewnew");
}

// Asked twice: whether to replace, then whether to replace a read-only
// file; a quiet job replaces files but never a read-only one.
TEST_F(CopyQuestionTest, AReadOnlyTargetIsAskedAboutTwice)
{
    struct Case {
        std::u32string answers;
        uint32_t flags;
        mode_t mode;
        std::string contents;
        std::vector<int> questions;
    };
    const Case cases[] = {
        { U"yy", 0, 0444, "new", { 1150, 1015 } },
        { U"yn", 0, 0444, "old", { 1150, 1015 } },
        { U"ay", 0, 0444, "new", { 1150, 1015 } },
        { U"", kOpQuiet, 0444, "old", {} },
        { U"", kOpQuiet, 0644, "new", {} },
        { U"", kOpReplaceAll | kOpReplaceReadOnly, 0444, "new", {} },
    };
    for (const Case& c : cases) {
        MakePairs({ "file" }, c.mode);
        std::vector<SeenBox> seen = GetAsked({ "file" }, "../to", c.answers, c.flags);
        EXPECT_EQ(Contents("to/file"), c.contents) << std::hex << c.flags;
        std::vector<SeenBox> expected;
        for (int text : c.questions)
            expected.push_back(
                text == 1150 ? Box(Path("to/file"), 1150) : Box(Path("to/file"), 1015));
        EXPECT_EQ(seen, expected);
        ASSERT_EQ(chmod(Path("to/file").c_str(), 0644), 0);
    }
}

// A move on one file system puts the source in the target's place in one
// step.
TEST_F(CopyQuestionTest, AMoveOntoAnExistingFileReplacesItByRenaming)
{
    MakePairs({ "file" });
    ino_t source = Info(Path("from/file")).st_ino;
    GetAsked({ "file" }, "../to", U"y", kOpMove);
    EXPECT_EQ(Info(Path("to/file")).st_ino, source);
    EXPECT_EQ(Contents("to/file"), "new");
    EXPECT_EQ(Tree("from"), Names {});
}

// An entry left behind keeps its directory: the source directory goes only
// when everything in it went.
TEST_F(CopyQuestionTest, AMovedDirectoryStaysWithWhatWasNotMoved)
{
    MakeDir("from/dir");
    MakeDir("to/dir");
    MakePairs({ "dir/kept" });
    MakeFile("from/dir/moved");
    std::vector<SeenBox> seen = GetAsked({ "dir" }, "../to", U"n", kOpMove);
    EXPECT_EQ(seen, std::vector<SeenBox> { Box(Path("to/dir/kept"), 1150) });
    EXPECT_EQ(Tree("from"), (Names { "dir/", "dir/kept" }));
    EXPECT_EQ(Tree("to"), (Names { "dir/", "dir/kept", "dir/moved" }));
    EXPECT_EQ(Contents("to/dir/kept"), "old");
}

// A write that fails half-way (the file-size limit stands for a full
// disk): the old target and the source stay as they were, whatever the
// answer; Retry, once there is room again, continues the copy.
TEST_F(CopyQuestionTest, AFullFileSystemLosesNothing)
{
    std::string other = OtherFileSystem();
    const std::string data = Pattern(3'000'000);
    struct Case {
        std::u32string answers;
        uint32_t flags;
        bool copied;
    };
    const Case cases[] = {
        { U"ys", 0, false },
        { U"yc", 0, false },
        { U"ys", kOpMove, false },
        { U"yc", kOpMove, false },
        { U"yr", 0, true },
        { U"yr", kOpMove, true },
    };
    for (const Case& c : cases) {
        WriteWholeFile(Path("from/big"), data);
        WriteWholeFile(Path("to/big"), "old");
        // Across file systems a move copies too.
        std::string destination = (c.flags & kOpMove) && !other.empty() ? other : Path("to");
        WriteWholeFile(destination + "/big", "old");
        int status = RunInChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit { 1'000'000, RLIM_INFINITY };
            setrlimit(RLIMIT_FSIZE, &limit);
            // Room again once the failure was seen.
            m_desk.onBox = [](const SeenBox& box) {
                rlimit room { RLIM_INFINITY, RLIM_INFINITY };
                if (box.text == Str(1137))
                    setrlimit(RLIMIT_FSIZE, &room);
            };
            std::vector<SeenBox> seen = GetAsked({ "big" }, destination, c.answers, c.flags);
            // The box about the full disk names the target, not the source.
            std::vector<SeenBox> expected { Box(destination + "/big", 1150),
                Box(destination + "/big", 1137) };
            return seen == expected ? 0 : 1;
        });
        std::string label
            = std::string(c.answers.begin(), c.answers.end()) + " " + std::to_string(c.flags);
        EXPECT_EQ(status, 0) << label;
        EXPECT_EQ(ReadWholeFile(destination + "/big") == data, c.copied) << label;
        if (!c.copied) {
            EXPECT_TRUE(ReadWholeFile(destination + "/big") == "old") << label;
        }
        bool sourceGone = c.copied && (c.flags & kOpMove);
        EXPECT_EQ(access(Path("from/big").c_str(), F_OK) != 0, sourceGone) << label;
        if (!sourceGone) {
            EXPECT_TRUE(ReadWholeFile(Path("from/big")) == data) << label;
        }
        EXPECT_TRUE(NothingLeftIn(destination)) << label;
    }
}

// As a user who may not read everything: the unreadable file has its box,
// and Skip goes on with the rest.
TEST_F(CopyQuestionTest, AnUnreadableFileIsReportedAndTheRestCopied)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to set the tree up for another user";
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(chown(Path("to").c_str(), kNobody, kNobody), 0);
    MakeFile("from/a");
    MakeFile("from/secret", 0600);
    MakeFile("from/b");
    int status = RunAsNobody([&] {
        std::vector<SeenBox> seen = GetAsked({ "a", "secret", "b" }, "../to", U"s");
        return seen == std::vector<SeenBox> { Box(Path("from/secret"), 1106) } ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Tree("to"), (Names { "a", "b" }));
}

// Skip all in a failure's box skips every further failure of the same
// kind without asking: files that cannot be read, things that cannot be
// copied at all.
TEST_F(CopyQuestionTest, SkipAllAnswersEveryFurtherFailureOfTheSameKind)
{
    MakeFile("from/file");
    std::vector<SeenBox> seen = m_desk.Run(U"l", [&] {
        Put({ "/dev/zero", "/dev/null", Path("from/file") }, Path("to"), 0);
    });
    EXPECT_EQ(seen, (std::vector<SeenBox> { Box("/dev/null", 1129) }));
    EXPECT_EQ(Tree("to"), Names { "file" });

    if (!IsRoot())
        GTEST_SKIP() << "needs root to set the tree up for another user";
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(chown(Path("to").c_str(), kNobody, kNobody), 0);
    MakeFile("from/a");
    MakeFile("from/secret1", 0600);
    MakeFile("from/secret2", 0600);
    MakeFile("from/b");
    int status = RunAsNobody([&] {
        std::vector<SeenBox> boxes = GetAsked({ "a", "secret1", "secret2", "b" }, "../to", U"l");
        return boxes == std::vector<SeenBox> { Box(Path("from/secret2"), 1106) } ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Tree("to"), (Names { "a", "b", "file" }));
}

// Files whose contents are made as they are read end elsewhere than their
// size says: the copy holds all that was read, and says that the source
// changed; OK goes on.
TEST_F(CopyQuestionTest, ASourceThatChangedWhileItWasCopiedIsToldOf)
{
    for (const char* source : { "/proc/version", "/sys/devices/system/cpu/online" }) {
        std::string contents = ReadWholeFile(source);
        if (contents.empty() || access(source, R_OK) != 0)
            continue;
        std::vector<SeenBox> seen = m_desk.Run(U"o", [&] { Put({ source }, Path("to"), 0); });
        std::string copy
            = Path("to/") + std::string(source).substr(std::string(source).rfind('/') + 1);
        EXPECT_EQ(seen, std::vector<SeenBox> { Box(source, 1204) }) << source;
        EXPECT_EQ(ReadWholeFile(copy), contents) << source;
        EXPECT_TRUE(NothingLeftIn(Path("to"))) << source;
    }
}

// Cancel stops the copy of a large file in the middle: no part of it
// stays, and a move keeps its source.
TEST_F(CopyQuestionTest, CancelStopsALongCopyAndLeavesNoPart)
{
    std::string other = OtherFileSystem();
    for (uint32_t flags : { 0u, kOpMove }) {
        // A gigabyte that takes no time to read but much to write: space
        // taken but never written (a hole would be copied as a hole at once).
        int fd = open(Path("from/huge").c_str(), O_CREAT | O_WRONLY, 0644);
        int allocated = fallocate(fd, 0, 0, 1LL << 30);
        close(fd);
        if (allocated != 0)
            GTEST_SKIP() << "this file system cannot allocate without writing";
        std::string destination = (flags & kOpMove) && !other.empty() ? other : Path("to");
        bool cancelled = false;
        m_desk.onIdle = [&] {
            VCopyDlg* window = RunningWindow();
            if (window != nullptr && !cancelled && !NothingLeftIn(destination)) {
                window->OnCommand(2);
                cancelled = true;
            }
        };
        GetAsked({ "huge" }, destination, U"", flags);
        m_desk.onIdle = nullptr;
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(Tree(destination), Names {}) << flags;
        EXPECT_EQ(Info(Path("from/huge")).st_size, 1LL << 30);
    }
}

int g_rings = 0;
int CountRing()
{
    ++g_rings;
    return 0;
}

// Sent to the background, the job goes on without its window and rings
// twice when it is done; a job whose window stays, or that was cancelled,
// ends silently.
TEST_F(CopyQuestionTest, ABackgroundJobRingsWhenDone)
{
    struct Case {
        bool hide;
        std::u32string answers;
        int rings;
    };
    const Case cases[] = { { true, U"y", 2 }, { false, U"y", 0 }, { true, U"c", 0 } };
    KeSetBellHook(CountRing);
    for (const Case& c : cases) {
        MakePairs({ "file" });
        g_rings = 0;
        bool hidden = false;
        m_desk.onBox = [&](const SeenBox&) {
            VCopyDlg* window = RunningWindow();
            ASSERT_NE(window, nullptr);
            if (c.hide)
                window->OnCommand(1);
            hidden = (window->GetFlags() & VWnd::kVisible) == 0;
        };
        GetAsked({ "file" }, "../to", c.answers);
        EXPECT_EQ(hidden, c.hide);
        EXPECT_EQ(g_rings, c.rings) << c.hide;
    }
    m_desk.onBox = nullptr;
    KeSetBellHook(nullptr);
}

} // namespace
