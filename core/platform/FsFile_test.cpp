// Opening with the mode bits, reading, writing and seeking.
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Opens, closes and tells what happened: the handle's validity and the error.
int OpenResult(const std::string& path, uint32_t mode, uint32_t attributes = 0)
{
    // The error is read before FsClose, which sets the error itself; 0 stands for a successful
    // open.
    int fd = FsOpen(path.c_str(), mode, attributes);
    int error = KeGetError();
    if (fd >= 0)
        FsClose(fd);
    return fd >= 0 ? 0 : error;
}

TEST_F(FsTest, CreationModesTreatExistingAndMissingFiles)
{
    // Each creation value meets a present and an absent file; after is "old" when the contents
    // stay and "" when the file was created or truncated.
    struct Case {
        uint32_t creation;
        bool exists;
        int error;
        const char* after; // contents afterwards; null: no file
    } cases[] = {
        { kFsCreateNew, false, 0, "" },
        { kFsCreateNew, true, KeErr::FileExists, "old" },
        { kFsCreateAlways, false, 0, "" },
        { kFsCreateAlways, true, 0, "" },
        { kFsOpenAlways, false, 0, "" },
        { kFsOpenAlways, true, 0, "old" },
        { kFsOpenExisting, false, KeErr::FileNotFound, nullptr },
        { kFsOpenExisting, true, 0, "old" },
        { kFsTruncateExisting, false, KeErr::FileNotFound, nullptr },
        { kFsTruncateExisting, true, 0, "" },
    };
    for (const Case& c : cases) {
        std::string path = Path("file");
        // Each case starts without a file; unlink failing on an absent one is ignored.
        unlink(path.c_str());
        if (c.exists)
            WriteWholeFile(path, "old");
        SCOPED_TRACE(testing::Message() << c.creation << (c.exists ? " existing" : " missing"));
        // Asking for read and write keeps every case on the data path, away from the existence
        // test.
        EXPECT_EQ(OpenResult(path, c.creation | kFsRead | kFsWrite), c.error);
        EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.after != nullptr);
        if (c.after != nullptr) {
            EXPECT_EQ(ReadWholeFile(path), c.after);
        }
    }
}

TEST_F(FsTest, UnknownCreationValueFails)
{
    WriteWholeFile(Path("file"), "old");
    // None of these, all within the 0x0F creation mask, is a known creation value, so FsOpen
    // refuses before touching the file.
    for (uint32_t creation : { 0u, 6u, 15u }) {
        EXPECT_EQ(FsOpen(Path("file").c_str(), creation | kFsRead, 0), -1);
        EXPECT_EQ(KeGetError(), KeErr::InvalidParameter);
    }
}

TEST_F(FsTest, WritesReadsAndEndsWithZero)
{
    int fd = FsOpen(Path("file").c_str(), 98, 0); // write, create or replace
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FsWrite(fd, "hello, world", 12), 12);
    char buffer[8] = {};
    // read on a write-only descriptor fails with EBADF, which surfaces as InvalidHandle.
    EXPECT_EQ(FsRead(fd, buffer, sizeof buffer), -1) << "opened for writing only";
    EXPECT_EQ(KeGetError(), KeErr::InvalidHandle);
    EXPECT_EQ(FsClose(fd), 0);

    fd = FsOpen(Path("file").c_str(), 212, 0); // read, existing
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FsRead(fd, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // Twelve bytes, five back from the end, is position 7; the next read gets the last five and
    // the one after that 0, with no error.
    EXPECT_EQ(FsSeek(fd, -5, kFsFromEnd), 7);
    EXPECT_EQ(FsRead(fd, buffer, sizeof buffer), 5);
    EXPECT_EQ(FsRead(fd, buffer, sizeof buffer), 0);
    EXPECT_EQ(KeGetError(), 0);
    EXPECT_EQ(FsWrite(fd, "x", 1), -1) << "opened for reading only";
    EXPECT_EQ(FsClose(fd), 0);
    // Closing a closed descriptor is InvalidHandle.
    EXPECT_EQ(FsClose(fd), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidHandle);
}

TEST_F(FsTest, SeeksBeyondTwoGigabytes)
{
    int fd = FsOpen(Path("big").c_str(), kFsCreateNew | kFsRead | kFsWrite, 0);
    ASSERT_GE(fd, 0);
    // ftruncate gives the file 5'000'000'000 bytes, so offsets pass 2^32 and must stay 64-bit
    // through FsSeek.
    ASSERT_EQ(ftruncate(fd, 5'000'000'000), 0);
    EXPECT_EQ(FsSeek(fd, 3'000'000'000, kFsFromStart), 3'000'000'000);
    EXPECT_EQ(FsTell(fd), 3'000'000'000);
    EXPECT_EQ(FsSeek(fd, 1'000'000'000, kFsFromCurrent), 4'000'000'000);
    EXPECT_EQ(FsSeek(fd, -1, kFsFromEnd), 4'999'999'999);
    // lseek refuses a position before the start with EINVAL, reported as InvalidParameter.
    EXPECT_EQ(FsSeek(fd, -1, kFsFromStart), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidParameter);
    EXPECT_EQ(FsSeek(fd, 0, 2), -1) << "not an origin";
    FsClose(fd);
}

// Reading at an offset leaves the position alone, so a second reader of
// the same handle does not disturb the first.
TEST_F(FsTest, ReadsAtAnOffsetWithoutMovingThePosition)
{
    int fd = FsOpen(Path("file").c_str(), kFsCreateNew | kFsRead | kFsWrite, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(FsWrite(fd, "0123456789", 10), 10);
    EXPECT_EQ(FsGetSize(fd), 10);
    ASSERT_EQ(FsSeek(fd, 2, kFsFromStart), 2);
    char buffer[16] = {};
    // pread stops at the end of the file after four bytes, the loop ends on a 0 part, and the
    // position stays at 2.
    EXPECT_EQ(FsReadAt(fd, 6, buffer, sizeof buffer), 4) << "only to the end";
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(FsReadAt(fd, 10, buffer, sizeof buffer), 0);
    EXPECT_EQ(FsReadAt(fd, -1, buffer, sizeof buffer), -1);
    EXPECT_EQ(FsTell(fd), 2);
    FsClose(fd);
    // After close, fstat fails on the stale handle number.
    EXPECT_EQ(FsGetSize(fd), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidHandle);
}

// Files under /proc report no size, yet yield their text.
TEST_F(FsTest, ReadsAtAnOffsetFromFilesWithoutASize)
{
    int fd = FsOpen("/proc/self/status", kFsOpenExisting | kFsRead, 0);
    ASSERT_GE(fd, 0);
    // fstat reports size 0 for this /proc file, yet FsReadAt reads all five bytes asked for.
    EXPECT_EQ(FsGetSize(fd), 0);
    char buffer[5] = {};
    EXPECT_EQ(FsReadAt(fd, 0, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "Name:");
    FsClose(fd);
}

TEST_F(FsTest, SpecialFilesNeverOpenForData)
{
    mkfifo(Path("pipe").c_str(), 0666);
    mkdir(Path("dir").c_str(), 0755);
    // FIFOs and devices are refused as NotSupported and directories as AccessDenied, by stat
    // before opening and fstat after; the cases under the existence-test comment open with O_PATH,
    // and only a missing name fails there.
    struct Case {
        std::string path;
        uint32_t mode;
        int error;
    } cases[] = {
        { Path("pipe"), 212, FsErr::NotSupported }, // would wait for a writer
        { Path("pipe"), 98, FsErr::NotSupported }, // would wait for a reader
        { "/dev/zero", 84, FsErr::NotSupported },
        { "/dev/null", 98, FsErr::NotSupported },
        { Path("dir"), 84, KeErr::AccessDenied },
        // An existence test finds anything.
        { Path("pipe"), 196, 0 },
        { Path("dir"), 196, 0 },
        { Path("missing"), 196, KeErr::FileNotFound },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenResult(c.path, c.mode), c.error) << c.path << " mode " << c.mode;
}

TEST_F(FsTest, NewReadOnlyFileHasNoWriteBits)
{
    int fd = FsOpen(Path("ro").c_str(), 98, kFsReadOnly);
    ASSERT_GE(fd, 0);
    // The 0444 permissions apply only to later opens; the descriptor that created the file keeps
    // its write access.
    EXPECT_EQ(FsWrite(fd, "data", 4), 4) << "the creating handle may still write";
    FsClose(fd);
    struct stat info { };
    stat(Path("ro").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0222, 0u);
}

TEST_F(FsTest, OthersFilesNeedPermission)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to act as another user";
    // 0755 lets another user look inside the directory but not create in it; the file's 0600 keeps
    // that user from opening it for data.
    chmod(m_dir.c_str(), 0755);
    WriteWholeFile(Path("secret"), "x");
    chmod(Path("secret").c_str(), 0600);
    EXPECT_EQ(RunAsNobody([&] { return OpenResult(Path("secret"), 84); }), KeErr::AccessDenied);
    EXPECT_EQ(RunAsNobody([&] { return OpenResult(Path("secret"), 196); }), 0)
        << "looking needs no permission on the file";
    // Creating a file in a directory without write permission for that user fails with
    // AccessDenied.
    EXPECT_EQ(RunAsNobody([&] { return OpenResult(Path("new"), 98); }), KeErr::AccessDenied);
}

} // namespace
