// Copying one file on its thread: the loop and the kernel's copy, replacing,
// resuming, links, special files and failures on the way.
#include "platform/FsCopy.h"
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/FsFd.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"
#include "vantor/Kernel.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The progress block as it stands once the copy's thread has ended.
struct CopyResult {
    int status;
    uint64_t bytesCopied;
};

// When FsCopy cannot start a thread it stores the error in the status itself, so the result holds
// the failure either way.
CopyResult Copy(const std::string& source, const std::string& destination, uint32_t flags)
{
    FsCopyProgress progress;
    KeThreadHandle* thread = FsCopy(source.c_str(), destination.c_str(), &progress, flags);
    if (thread != nullptr)
        KeWaitThread(thread);
    return { progress.status, progress.bytesCopied };
}

// Every test runs with the copy loop (flags 0) and the kernel's copy (1).
class FsCopyTest : public FsTest, public testing::WithParamInterface<uint32_t> {
protected:
    // Tests OR their own flags onto this, so each case runs once per method.
    uint32_t Method() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Methods, FsCopyTest, testing::Values(0u, kFsCopyKernel),
    [](const auto& info) { return info.param == 0 ? "Loop" : "Kernel"; });

// At 300,000 bytes the loop's buffer is the 128 KiB floor, so the copy takes three blocks, the
// last of 37,856 bytes.
TEST_P(FsCopyTest, CopiesTheWholeFileAndCountsIt)
{
    const std::string data = Pattern(300'000);
    WriteWholeFile(Path("source"), data);
    CopyResult result = Copy(Path("source"), Path("copy"), Method());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.bytesCopied, data.size());
    EXPECT_EQ(ReadWholeFile(Path("copy")), data);

    // An empty source still creates its destination.
    WriteWholeFile(Path("empty"), "");
    EXPECT_EQ(Copy(Path("empty"), Path("empty-copy"), Method()).status, 0);
    EXPECT_EQ(access(Path("empty-copy").c_str(), F_OK), 0);
}

TEST_P(FsCopyTest, ExistingDestinationIsLeftAloneUnlessReplaced)
{
    WriteWholeFile(Path("source"), "new contents");
    WriteWholeFile(Path("copy"), "old");
    chmod(Path("copy").c_str(), 0640);
    // Without flags the destination is opened with O_EXCL, so an existing file yields FileExists
    // and keeps its contents.
    EXPECT_EQ(Copy(Path("source"), Path("copy"), Method()).status, KeErr::FileExists);
    EXPECT_EQ(ReadWholeFile(Path("copy")), "old");

    EXPECT_EQ(Copy(Path("source"), Path("copy"), Method() | kFsCopyReplace).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("copy")), "new contents");
}

TEST_P(FsCopyTest, ResumeCompletesAHalfCopyAndLeavesAFullOne)
{
    const std::string data = Pattern(1'000'000);
    WriteWholeFile(Path("source"), data);
    WriteWholeFile(Path("half"), data.substr(0, 500'000));
    // Resume starts at the destination's size, 500,000, so only the remaining half is counted.
    CopyResult result = Copy(Path("source"), Path("half"), Method() | kFsCopyResume);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.bytesCopied, 500'000u);
    EXPECT_EQ(ReadWholeFile(Path("half")), data);

    // A destination already as long as the source starts at its end: nothing is copied.
    result = Copy(Path("source"), Path("half"), Method() | kFsCopyResume);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.bytesCopied, 0u);

    // Resume creates a missing destination and copies all of it.
    result = Copy(Path("source"), Path("fresh"), Method() | kFsCopyResume);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadWholeFile(Path("fresh")), data);
}

TEST_P(FsCopyTest, FullDiskEndsTheCopyAndResumeFinishesIt)
{
    const std::string data = Pattern(3'000'000);
    WriteWholeFile(Path("source"), data);
    // Run in a child so the size limit does not reach the test process; with SIGXFSZ ignored, a
    // write past the limit fails with EFBIG instead of ending the process.
    int status = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 1'000'000, 1'000'000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        return Copy(Path("source"), Path("copy"), Method()).status;
    });
    EXPECT_EQ(status, KeErr::DiskFull);
    std::string part = ReadWholeFile(Path("copy"));
    // The 1,000,000 bytes written before the limit stay in place for the resume to continue from.
    EXPECT_EQ(part.size(), 1'000'000u) << "what was written stays";
    EXPECT_EQ(part, data.substr(0, part.size()));

    EXPECT_EQ(Copy(Path("source"), Path("copy"), Method() | kFsCopyResume).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("copy")), data);
}

// The watcher settles the status; the copy stops after its block, keeps its
// part and the watcher's status, and a resume finishes it.
TEST_P(FsCopyTest, AWatcherStopsTheCopyBetweenBlocks)
{
    // Data all through (a hole would be skipped at once); the mark shows the end.
    constexpr off_t kSize = 16 << 20;
    // Exactly 16 MiB, with the mark in the last three bytes.
    std::string data = Pattern(kSize - 3) + "end";
    WriteWholeFile(Path("source"), data);
    constexpr int32_t kStopped = 12345;
    FsCopyProgress progress;
    // On a busy machine the whole copy may be done before this thread asks
    // it to stop; then it is tried again.
    bool stopped = false;
    for (int attempt = 0; attempt < 20 && !stopped; ++attempt) {
        // Each attempt starts from a missing destination; without flags an existing one would be
        // refused.
        std::filesystem::remove(Path("copy"));
        KeThreadHandle* thread
            = FsCopy(Path("source").c_str(), Path("copy").c_str(), &progress, Method());
        ASSERT_NE(thread, nullptr);
        int32_t running = -1;
        // Only a running copy can be moved off -1. ProgressWatch then answers false after its next
        // block, and CopyThread's own compare-exchange fails, so kStopped stays. False means the
        // copy had already ended.
        stopped = FsCopyStatus(progress).compare_exchange_strong(running, kStopped);
        KeWaitThread(thread);
    }
    ASSERT_TRUE(stopped) << "every copy ended before it was asked to stop";
    EXPECT_EQ(progress.status, kStopped);
    struct stat info { };
    ASSERT_EQ(stat(Path("copy").c_str(), &info), 0);
    EXPECT_LT(info.st_size, kSize);
    // Every byte counted was written, so the count equals the destination's length.
    EXPECT_EQ(progress.bytesCopied, static_cast<uint64_t>(info.st_size));

    EXPECT_EQ(Copy(Path("source"), Path("copy"), Method() | kFsCopyResume).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("copy")), data);
}

// The watcher sleeps until the copy ends, not a moment longer than asked.
TEST_P(FsCopyTest, AWatcherWaitsForTheEnd)
{
    WriteWholeFile(Path("source"), Pattern(100'000));
    FsCopyProgress progress;
    KeThreadHandle* thread
        = FsCopy(Path("source").c_str(), Path("copy").c_str(), &progress, Method());
    ASSERT_NE(thread, nullptr);
    // Each call sleeps at most one second while the status is still -1.
    while (FsWaitCopy(&progress, 1000) == 0) { }
    EXPECT_EQ(progress.status, 0);
    EXPECT_EQ(FsWaitCopy(&progress, 1000), 1) << "an ended copy is not waited for";
    KeWaitThread(thread);

    FsCopyProgress running;
    // Nothing ever ends this copy, so the wait runs out its one millisecond and reports 0.
    running.status = -1;
    EXPECT_EQ(FsWaitCopy(&running, 1), 0) << "no copy ends this one";
}

TEST_P(FsCopyTest, LinksAreCopiedAsLinks)
{
    WriteWholeFile(Path("target"), "data");
    mkdir(Path("dir").c_str(), 0755);
    // A file, a directory and a link that leads nowhere: each is copied as a link, never followed.
    for (const char* target : { "target", "dir", "nowhere" }) {
        std::string link = Path(std::string("link-") + target);
        std::string copy = link + "-copy";
        symlink(target, link.c_str());
        EXPECT_EQ(Copy(link, copy, Method()).status, 0) << target;
        char read[64] = {};
        // One byte is left over so the zeroed array stays terminated.
        readlink(copy.c_str(), read, sizeof read - 1);
        EXPECT_STREQ(read, target);
        EXPECT_EQ(Copy(link, copy, Method()).status, KeErr::FileExists);
        // Replace unlinks the existing link and creates it again.
        EXPECT_EQ(Copy(link, copy, Method() | kFsCopyReplace).status, 0);
    }
}

TEST_P(FsCopyTest, RefusesWhatIsNoFileToCopy)
{
    mkfifo(Path("pipe").c_str(), 0644);
    mkdir(Path("dir").c_str(), 0755);
    WriteWholeFile(Path("file"), "data");
    // FIFOs and devices are no regular files; a directory is denied. A destination that is the
    // source (same device and inode) is refused before it is opened, whether replacing or
    // resuming.
    struct Case {
        std::string source, destination;
        uint32_t flags;
        int status;
    } cases[] = {
        { Path("pipe"), Path("a"), 0, FsErr::NotSupported },
        { "/dev/zero", Path("b"), 0, FsErr::NotSupported },
        { Path("dir"), Path("c"), 0, KeErr::AccessDenied },
        { Path("missing"), Path("d"), 0, KeErr::FileNotFound },
        { Path("file"), Path("file"), kFsCopyReplace, FsErr::SharingViolation },
        { Path("file"), Path("file"), kFsCopyResume, FsErr::SharingViolation },
        { Path("file"), Path("pipe"), kFsCopyReplace, FsErr::NotSupported },
        { Path("file"), Path("missing/e"), 0, KeErr::PathNotFound },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Copy(c.source, c.destination, Method() | c.flags).status, c.status)
            << c.source << " to " << c.destination;
    }
    // No refusal touched the source, not even when it was named as its own destination.
    EXPECT_EQ(ReadWholeFile(Path("file")), "data");
    // Refused sources leave no destination behind.
    for (const char* name : { "a", "b", "c", "d" })
        EXPECT_NE(access(Path(name).c_str(), F_OK), 0) << name;
}

TEST_P(FsCopyTest, CrossesFileSystems)
{
    struct stat here {
    }, there {};
    stat(m_dir.c_str(), &here);
    // Skipped when /dev/shm shares the test directory's file system. Where the kernel refuses a
    // copy between file systems, the loop takes over.
    if (stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    const std::string data = Pattern(200'000);
    WriteWholeFile(Path("source"), data);
    std::string other = "/dev/shm/vantor-fs-test-" + std::to_string(getpid());
    EXPECT_EQ(Copy(Path("source"), other, Method()).status, 0);
    EXPECT_EQ(ReadWholeFile(other), data);
    unlink(other.c_str());
}

TEST_P(FsCopyTest, UnreadableSourceIsDenied)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to act as another user";
    // The directory is opened to every user so that only the file's own 0600 mode keeps nobody
    // out.
    chmod(m_dir.c_str(), 0777);
    WriteWholeFile(Path("secret"), "x");
    chmod(Path("secret").c_str(), 0600);
    int status = RunAsNobody([&] { return Copy(Path("secret"), Path("copy"), Method()).status; });
    // nobody's open of the root-owned file fails, and that failure is reported as AccessDenied.
    EXPECT_EQ(status, KeErr::AccessDenied);
}

// A sparse file is copied with its holes: the copy reads back the same and
// takes no more room than the source.
TEST_P(FsCopyTest, HolesStayHoles)
{
    constexpr off_t kSize = 8 << 20;
    const std::string piece = Pattern(128 << 10);
    int fd = open(Path("sparse").c_str(), O_CREAT | O_WRONLY, 0644);
    // Three 128 KiB pieces, at 0, 4 MiB and 8 MiB − 384 KiB, leave a 256 KiB hole at the end that
    // only ftruncate gives its length.
    for (off_t at : { off_t { 0 }, kSize / 2, kSize - 3 * off_t { 128 << 10 } })
        ASSERT_EQ(pwrite(fd, piece.data(), piece.size(), at), static_cast<ssize_t>(piece.size()));
    // The last stretch is a hole: the copy's length must still be the source's.
    ASSERT_EQ(ftruncate(fd, kSize), 0);
    close(fd);
    struct stat source {
    }, copy {};
    ASSERT_EQ(stat(Path("sparse").c_str(), &source), 0);
    // A file system that filled every block has no holes to keep.
    if (source.st_blocks * 512 >= kSize)
        GTEST_SKIP() << "this file system keeps no holes";
    EXPECT_EQ(Copy(Path("sparse"), Path("copy"), Method()).status, 0);
    ASSERT_EQ(stat(Path("copy").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, kSize);
    // Fewer or equal blocks shows that the holes were skipped, not written as zeros.
    EXPECT_LE(copy.st_blocks, source.st_blocks) << "the holes were filled";
    EXPECT_EQ(ReadWholeFile(Path("copy")), ReadWholeFile(Path("sparse")));
}

// Files whose contents are made as they are read: the length where the copy
// found the end differs from the size the file claimed, and all of the
// contents are copied.
TEST_P(FsCopyTest, TheLengthTellsWhereTheSourceEnded)
{
    struct Case {
        const char* path;
        bool longer;
    } cases[] = { { "/proc/version", true }, { "/sys/devices/system/cpu/online", false } };
    for (const Case& c : cases) {
        FsFd from(open(c.path, O_RDONLY | O_CLOEXEC));
        struct stat info { };
        if (!from.IsOpen() || fstat(from.Get(), &info) != 0)
            continue;
        std::string expected = ReadWholeFile(c.path);
        FsFd to(open(Path("copy").c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600));
        struct Always : FsCopyWatch {
            // Never stops, so the copy runs to the source's end.
            bool Go(uint64_t) override { return true; }
        } watch;
        FsCopyEnd end = FsCopyContents(from.Get(), info, to.Get(), 0, Method(), watch);
        EXPECT_EQ(end.error, 0) << c.path;
        EXPECT_EQ(end.length, expected.size()) << c.path;
        EXPECT_EQ(end.copied, expected.size()) << c.path;
        EXPECT_EQ(end.length > static_cast<uint64_t>(info.st_size), c.longer) << c.path;
        EXPECT_EQ(ReadWholeFile(Path("copy")), expected) << c.path;
    }
}

TEST(FsCopyBuffer, IsAHundredthInWhole128KiBBetween128KiBAnd1MiB)
{
    struct Case {
        uint64_t remaining;
        uint32_t buffer;
    } cases[] = {
        { 0, 131072 },
        { 2'000'000, 131072 },
        { 26'214'399, 131072 },
        { 26'214'400, 262144 },
        { 100'000'000, 917504 },
        { 5'000'000'000, 1048576 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FsCopyBufferSize(c.remaining), c.buffer) << c.remaining;
}

TEST(FsCopyArguments, MissingPiecesFailAtOnce)
{
    FsCopyProgress progress;
    // No thread is started, and the calling thread's error is set.
    EXPECT_EQ(FsCopy(nullptr, "/tmp/x", &progress, 0), nullptr);
    EXPECT_EQ(KeGetError(), KeErr::InvalidParameter);
    EXPECT_EQ(FsCopy("/tmp/x", "/tmp/y", nullptr, 0), nullptr);
}

} // namespace
