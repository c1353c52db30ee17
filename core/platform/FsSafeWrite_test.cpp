/*
 * Tests FsSafeWrite by saving through it and then checking the target's contents, mode, inode and
 * owner, and the directory's entry count. Save drives the Begin, Write, Commit sequence and
 * returns the thread's error code. WithSizeLimit, RunAsNobody and RunInChild run a save in a child
 * process, so a file-size limit or another user stays there. A return of 255 from RunAsNobody is
 * taken to mean the user could not be switched, and the test is skipped.
 */
#include "platform/FsSafeWrite.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Saves `text` to `path` in one write; the thread's error code (0 when
// saved), with the method used when asked for.
int Save(const std::string& path, const std::string& text, FsSafeWrite::Method* method = nullptr)
{
    FsSafeWrite save;
    int result = save.Begin(path.c_str(), text.size());
    if (method != nullptr)
        *method = save.GetMethod();
    // An empty text skips Write; Commit still passes because zero bytes were announced and zero
    // written.
    if (result == 0 && !text.empty())
        result = save.Write(text.data(), text.size());
    if (result == 0)
        result = save.Commit();
    // Read again after Commit, so the caller sees the method the save ended with.
    if (method != nullptr)
        *method = save.GetMethod();
    return result == 0 ? 0 : KeGetError();
}

struct stat StatOf(const std::string& path)
{
    // A failed stat leaves the zeroed struct, so a missing file shows mode 0 and inode 0.
    struct stat info { };
    stat(path.c_str(), &info);
    return info;
}

// The number of entries in a directory: a temporary file left behind shows.
size_t EntryCount(const std::string& directory)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++count;
    return count;
}

// Runs `body` in a child whose files may grow to `limit` bytes, as on a
// nearly full disk.
int WithSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    return RunInChild([&] {
        // With SIGXFSZ ignored, growing past the limit makes the call fail instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit tight { limit, limit };
        setrlimit(RLIMIT_FSIZE, &tight);
        return body();
    });
}

class FsSafeWriteTest : public FsTest { };

TEST_F(FsSafeWriteTest, ANewFileGetsTheModeTheUmaskAllows)
{
    // The new file is created with 0666, so a umask of 022 gives 0644.
    mode_t old = umask(022);
    EXPECT_EQ(Save(Path("new"), "text\n"), 0);
    umask(old);
    EXPECT_EQ(ReadWholeFile(Path("new")), "text\n");
    EXPECT_EQ(StatOf(Path("new")).st_mode & 07777, 0644u);
    EXPECT_EQ(EntryCount(m_dir), 1u);
}

TEST_F(FsSafeWriteTest, AnExistingFileIsReplacedWithItsModeKept)
{
    // 04755 checks that the set-user-ID bit survives, since fchmod runs after fchown in
    // TakeOwnership.
    for (mode_t mode : { 0600, 0640, 0755, 04755 }) {
        SCOPED_TRACE(mode);
        WriteWholeFile(Path("file"), "old contents\n");
        chmod(Path("file").c_str(), mode);
        FsSafeWrite::Method method {};
        EXPECT_EQ(Save(Path("file"), "new", &method), 0);
        EXPECT_EQ(method, FsSafeWrite::Method::Rename);
        EXPECT_EQ(ReadWholeFile(Path("file")), "new");
        EXPECT_EQ(StatOf(Path("file")).st_mode & 07777, mode);
        EXPECT_EQ(EntryCount(m_dir), 1u) << "no temporary file stays";
    }
}

TEST_F(FsSafeWriteTest, AnEmptyTextEmptiesTheFile)
{
    WriteWholeFile(Path("file"), "old");
    EXPECT_EQ(Save(Path("file"), ""), 0);
    EXPECT_EQ(ReadWholeFile(Path("file")), "");
}

TEST_F(FsSafeWriteTest, ASymbolicLinkStaysALinkAndItsTargetChanges)
{
    std::filesystem::create_directory(Path("sub"));
    WriteWholeFile(Path("sub/real"), "old");
    struct Case {
        std::string link;
        std::string pointsTo;
    };
    // "chained" names the "absolute" link, so it resolves in two hops; it needs "absolute" to be
    // made first, which the list order ensures.
    for (const Case& c : { Case { "absolute", Path("sub/real") }, Case { "relative", "sub/real" },
             Case { "chained", "absolute" } }) {
        SCOPED_TRACE(c.link);
        symlink(c.pointsTo.c_str(), Path(c.link).c_str());
        EXPECT_EQ(Save(Path(c.link), "via " + c.link), 0);
        EXPECT_TRUE(std::filesystem::is_symlink(Path(c.link)));
        EXPECT_EQ(ReadWholeFile(Path("sub/real")), "via " + c.link);
    }
}

TEST_F(FsSafeWriteTest, ADanglingLinkCreatesTheFileItNames)
{
    // The relative "made" is taken from the link's directory; the target does not exist, so a new
    // file is created there.
    symlink("made", Path("link").c_str());
    EXPECT_EQ(Save(Path("link"), "new"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
    EXPECT_EQ(ReadWholeFile(Path("made")), "new");
}

TEST_F(FsSafeWriteTest, AFileWithSeveralLinksIsWrittenInPlace)
{
    WriteWholeFile(Path("one"), "a longer old text\n");
    link(Path("one").c_str(), Path("two").c_str());
    ino_t inode = StatOf(Path("one")).st_ino;
    // Two links give st_nlink 2, hence InPlace; the shorter text relies on CommitInPlace
    // truncating, and the longer one on the reservation in OpenInPlace.
    for (std::string text : { "short", "a text longer than the old one was\n" }) {
        FsSafeWrite::Method method {};
        EXPECT_EQ(Save(Path("one"), text, &method), 0);
        EXPECT_EQ(method, FsSafeWrite::Method::InPlace);
        EXPECT_EQ(StatOf(Path("one")).st_ino, inode);
        EXPECT_EQ(ReadWholeFile(Path("two")), text);
    }
}

// A full disk stops the save before the old file changes, for either way
// of writing, and leaves no temporary file.
TEST_F(FsSafeWriteTest, AFullDiskLeavesTheOldFileWhole)
{
    const std::string old = Pattern(10'000);
    const std::string text = Pattern(300'000);
    for (bool linked : { false, true }) {
        SCOPED_TRACE(linked ? "in place" : "renamed");
        WriteWholeFile(Path("file"), old);
        if (linked)
            link(Path("file").c_str(), Path("other").c_str());
        // 300,000 bytes against a 100,000-byte limit: the reservation fails on the temporary file
        // (rename) or on the file itself, which is then cut back to its 10,000 bytes (in place).
        int error = WithSizeLimit(100'000, [&] { return Save(Path("file"), text); });
        EXPECT_EQ(error, KeErr::DiskFull);
        EXPECT_EQ(ReadWholeFile(Path("file")), old);
        // When linked, "other" is the second entry, not a leftover.
        EXPECT_EQ(EntryCount(m_dir), linked ? 2u : 1u);
        unlink(Path("other").c_str());
    }
}

TEST_F(FsSafeWriteTest, WhatCannotBeWrittenIsRefused)
{
    std::filesystem::create_directory(Path("dir"));
    struct Case {
        const char* name;
        std::string path;
        int error;
    };
    // A directory fails in CheckTarget with EISDIR, which the test expects as AccessDenied;
    // "none/file" fails when stat looks for its directory "none".
    for (const Case& c : { Case { "a directory", Path("dir"), KeErr::AccessDenied },
             Case { "a missing directory", Path("none/file"), KeErr::PathNotFound },
             Case { "an empty path", "", KeErr::InvalidParameter } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Save(c.path, "x"), c.error);
    }
}

TEST_F(FsSafeWriteTest, AReadOnlyFileIsRefusedToOtherUsers)
{
    WriteWholeFile(Path("file"), "old");
    chmod(Path("file").c_str(), 0444);
    chmod(m_dir.c_str(), 0777);
    int error = RunAsNobody([&] { return Save(Path("file"), "new"); });
    // 255 is the value taken to mean that RunAsNobody could not switch to the user.
    if (error == 255)
        GTEST_SKIP() << "cannot run as nobody";
    EXPECT_EQ(error, KeErr::AccessDenied);
    EXPECT_EQ(ReadWholeFile(Path("file")), "old");
    EXPECT_EQ(EntryCount(m_dir), 1u);
}

// A file we may write in a directory we may not: written in place.
TEST_F(FsSafeWriteTest, AFileInADirectoryWeMayNotWriteIsWrittenInPlace)
{
    WriteWholeFile(Path("file"), "old");
    chmod(Path("file").c_str(), 0666);
    chmod(m_dir.c_str(), 0755);
    // Opening the temporary file fails in the 0755 directory, so Begin falls back to InPlace; 100
    // marks a save that succeeded by renaming.
    int result = RunAsNobody([&] {
        FsSafeWrite::Method method {};
        int error = Save(Path("file"), "new", &method);
        return error != 0 ? error : method == FsSafeWrite::Method::InPlace ? 0 : 100;
    });
    if (result == 255)
        GTEST_SKIP() << "cannot run as nobody";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadWholeFile(Path("file")), "new");
}

// Another user's file that we may write keeps its owner: a rename would
// make it ours.
TEST_F(FsSafeWriteTest, AnotherUsersFileKeepsItsOwner)
{
    // The file must belong to root, so fchown on nobody's temporary file fails and Begin writes in
    // place instead.
    if (!IsRoot())
        GTEST_SKIP() << "needs to give the file to root";
    WriteWholeFile(Path("file"), "old");
    chmod(Path("file").c_str(), 0666);
    chmod(m_dir.c_str(), 0777);
    int result = RunAsNobody([&] { return Save(Path("file"), "new"); });
    if (result == 255)
        GTEST_SKIP() << "cannot run as nobody";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadWholeFile(Path("file")), "new");
    EXPECT_EQ(StatOf(Path("file")).st_uid, 0u);
}

TEST_F(FsSafeWriteTest, AnUnfinishedSaveChangesNothing)
{
    WriteWholeFile(Path("file"), "old");
    {
        FsSafeWrite save;
        ASSERT_EQ(save.Begin(Path("file").c_str(), 10), 0);
        ASSERT_EQ(save.Write("12345", 5), 0);
        // 7 bytes exceed the 5 still announced; the failure sets m_failed, and Commit then repeats
        // the same error.
        EXPECT_EQ(save.Write("1234567", 7), -1) << "more than announced";
        EXPECT_EQ(save.Commit(), -1);
        EXPECT_EQ(KeGetError(), KeErr::InvalidParameter);
    }
    {
        FsSafeWrite save;
        ASSERT_EQ(save.Begin(Path("file").c_str(), 10), 0);
        ASSERT_EQ(save.Write("12345", 5), 0);
        // 5 of 10 bytes written, so Commit refuses because m_written differs from m_size.
        EXPECT_EQ(save.Commit(), -1) << "fewer than announced";
    }
    {
        // All bytes are written but Commit is never called; the destructor's Abandon removes the
        // temporary file.
        FsSafeWrite save;
        ASSERT_EQ(save.Begin(Path("file").c_str(), 3), 0);
        ASSERT_EQ(save.Write("new", 3), 0);
    }
    // Each block used the rename method, so the target itself was never opened for writing.
    EXPECT_EQ(ReadWholeFile(Path("file")), "old");
    EXPECT_EQ(EntryCount(m_dir), 1u);
}

} // namespace
