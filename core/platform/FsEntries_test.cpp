// Directories, deleting, renaming, and attributes and times of existing files.
#include "platform/FsCore.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Uses lstat, so a link gives its own bits; the 07777 mask keeps permission, set-user, set-group
// and sticky bits and drops the file type.
mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Also lstat: a link's own modification time, with nanoseconds.
timespec ModificationOf(const std::string& path)
{
    struct stat info { };
    lstat(path.c_str(), &info);
    return info.st_mtim;
}

TEST_F(FsTest, DirectoriesAreMadeAndRemovedWhenEmpty)
{
    std::string dir = Path("dir");
    EXPECT_EQ(FsMkDir(dir.c_str(), 0), 0);
    // A second make of the same name fails with AlreadyExists, and a missing parent gives
    // PathNotFound rather than FileNotFound.
    EXPECT_EQ(FsMkDir(dir.c_str(), 0), -1);
    EXPECT_EQ(KeGetError(), KeErr::AlreadyExists);
    EXPECT_EQ(FsMkDir(Path("missing/dir").c_str(), 0), -1);
    EXPECT_EQ(KeGetError(), KeErr::PathNotFound);

    WriteWholeFile(dir + "/file", "");
    // A directory still holding a file is not removed: DirNotEmpty, and the file stays.
    EXPECT_EQ(FsRmDir(dir.c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::DirNotEmpty);
    EXPECT_EQ(access((dir + "/file").c_str(), F_OK), 0);
    EXPECT_EQ(FsKill((dir + "/file").c_str()), 0);
    EXPECT_EQ(FsRmDir(dir.c_str()), 0);
    EXPECT_EQ(KeGetError(), 0);
}

TEST_F(FsTest, ReadOnlyDirectoryHasNoWriteBits)
{
    EXPECT_EQ(FsMkDir(Path("ro").c_str(), kFsReadOnly), 0);
    // The 0222 mask covers the write bits of owner, group and others, all of which must be clear.
    EXPECT_EQ(ModeOf(Path("ro")) & 0222, 0u);
}

TEST_F(FsTest, KillDeletesFilesAndLinksButNoDirectory)
{
    WriteWholeFile(Path("target"), "kept");
    symlink("target", Path("link").c_str());
    mkdir(Path("dir").c_str(), 0755);
    // unlink removes the link itself, so the target keeps its contents.
    EXPECT_EQ(FsKill(Path("link").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path("target")), "kept");
    // A directory cannot be unlinked; the error reported is AccessDenied.
    EXPECT_EQ(FsKill(Path("dir").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::AccessDenied);
    EXPECT_EQ(FsKill(Path("missing").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::FileNotFound);
}

TEST_F(FsTest, MoveNeverReplaces)
{
    WriteWholeFile(Path("a"), "first");
    WriteWholeFile(Path("b"), "second");
    mkdir(Path("dir").c_str(), 0755);
    // RENAME_NOREPLACE refuses an existing name: a file there gives FileExists and a directory
    // AlreadyExists, and neither source nor target changes.
    EXPECT_EQ(FsMove(Path("a").c_str(), Path("b").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::FileExists);
    EXPECT_EQ(FsMove(Path("a").c_str(), Path("dir").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::AlreadyExists);
    EXPECT_EQ(ReadWholeFile(Path("a")), "first");
    EXPECT_EQ(ReadWholeFile(Path("b")), "second");

    EXPECT_EQ(FsMove(Path("a").c_str(), Path("dir/c").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path("dir/c")), "first");
    // a has been moved away, so the lstat of the old name fails and the error is FileNotFound;
    // with b present, a missing target directory gives PathNotFound.
    EXPECT_EQ(FsMove(Path("a").c_str(), Path("d").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::FileNotFound);
    EXPECT_EQ(FsMove(Path("b").c_str(), Path("missing/b").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::PathNotFound);
}

TEST_F(FsTest, MoveToAnotherFileSystemAsksForACopy)
{
    struct stat here {
    }, there {};
    stat(m_dir.c_str(), &here);
    // Runs only where /dev/shm lies on another device than the test directory; the process id
    // keeps parallel runs apart.
    if (stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    WriteWholeFile(Path("a"), "data");
    std::string other = "/dev/shm/vantor-fs-test-" + std::to_string(getpid());
    EXPECT_EQ(FsMove(Path("a").c_str(), other.c_str()), -1);
    // A rename across devices fails as NotSameDevice and leaves the source in place.
    EXPECT_EQ(KeGetError(), KeErr::NotSameDevice);
    EXPECT_EQ(ReadWholeFile(Path("a")), "data");
    unlink(other.c_str());
}

// Replacing is one step: the new name names the old file until it names the
// new one; a directory is never replaced.
TEST_F(FsTest, ReplaceRenamesOverAFileButNotOverADirectory)
{
    WriteWholeFile(Path("new"), "new");
    WriteWholeFile(Path("old"), "old");
    chmod(Path("old").c_str(), 0444);
    // rename needs write permission on the directory only, so a read-only file is replaced;
    // afterwards only the old name remains.
    EXPECT_EQ(FsReplace(Path("new").c_str(), Path("old").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path("old")), "new");
    EXPECT_NE(access(Path("new").c_str(), F_OK), 0);

    symlink("nowhere", Path("link").c_str());
    // FsReplace looks with lstat, sees a link rather than a directory, and rename puts the file in
    // the link's place instead of following it.
    EXPECT_EQ(FsReplace(Path("old").c_str(), Path("link").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path("link")), "new") << "the link itself was replaced";

    mkdir(Path("dir").c_str(), 0755);
    mkdir(Path("other").c_str(), 0755);
    // The S_ISDIR check refuses before rename, whether a file or a directory would go over the
    // directory.
    EXPECT_EQ(FsReplace(Path("link").c_str(), Path("dir").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::AlreadyExists);
    EXPECT_EQ(FsReplace(Path("other").c_str(), Path("dir").c_str()), -1);
    EXPECT_EQ(ReadWholeFile(Path("link")), "new");
    EXPECT_EQ(FsReplace(Path("missing").c_str(), Path("x").c_str()), -1);
    EXPECT_EQ(FsReplace(nullptr, Path("x").c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidParameter);
}

TEST_F(FsTest, ReplaceOnAnotherFileSystemAsksForACopy)
{
    struct stat here {
    }, there {};
    stat(m_dir.c_str(), &here);
    if (stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    WriteWholeFile(Path("a"), "data");
    std::string other = "/dev/shm/vantor-fs-test-" + std::to_string(getpid());
    WriteWholeFile(other, "kept");
    EXPECT_EQ(FsReplace(Path("a").c_str(), other.c_str()), -1);
    EXPECT_EQ(KeGetError(), KeErr::NotSameDevice);
    EXPECT_EQ(ReadWholeFile(other), "kept");
    unlink(other.c_str());
}

TEST_F(FsTest, ReadOnlyIsTheWriteBits)
{
    std::string path = Path("file");
    WriteWholeFile(path, "");
    chmod(path.c_str(), 0664);
    EXPECT_EQ(FsSetAttrTime(path.c_str(), kFsReadOnly | kFsArchive, 0, 0, 0), 0);
    // 0664 loses every write bit to become 0444; clearing read-only then adds only the owner's,
    // 0444 | 0200 = 0644.
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(FsSetAttrTime(path.c_str(), kFsArchive, 0, 0, 0), 0);
    EXPECT_EQ(ModeOf(path), 0644u) << "only the owner gets the write bit back";
}

TEST_F(FsTest, TimesAreSetInSecondsOrNanoseconds)
{
    std::string path = Path("file");
    WriteWholeFile(path, "");
    timespec before = ModificationOf(path);
    // Creation time 1 is ignored, modification 0 leaves that time alone, and only the access time
    // becomes 1'000'000'000.
    EXPECT_EQ(FsSetAttrTime(path.c_str(), kFsArchive, 1, 0, 1'000'000'000), 0);
    EXPECT_EQ(ModificationOf(path).tv_sec, before.tv_sec) << "0 leaves the time alone";

    // 4'102'444'800 exceeds 2^31 - 1 seconds; Find's entry reports it, and access 0 kept the
    // earlier access time.
    EXPECT_EQ(FsSetAttrTime(path.c_str(), kFsArchive, 0, 4'102'444'800, 0), 0);
    EXPECT_EQ(ModificationOf(path).tv_sec, 4'102'444'800);
    EXPECT_EQ(Find(m_dir, "file").modificationTime, 4'102'444'800);
    EXPECT_EQ(Find(m_dir, "file").accessTime, 1'000'000'000);

    timespec precise { 1'234'567'890, 123'456'789 };
    EXPECT_EQ(FsSetAttrTimeNs(path.c_str(), kFsArchive, &precise, nullptr), 0);
    EXPECT_EQ(ModificationOf(path).tv_nsec, 123'456'789);
}

TEST_F(FsTest, ReadOnlyFileStillGetsItsTimes)
{
    std::string path = Path("file");
    WriteWholeFile(path, "");
    // Clearing the write bits does not stop the same call from setting the modification time.
    EXPECT_EQ(FsSetAttrTime(path.c_str(), kFsReadOnly, 0, 1'000'000'000, 0), 0);
    EXPECT_EQ(ModificationOf(path).tv_sec, 1'000'000'000);
}

TEST_F(FsTest, LinkKeepsTheTargetsPermissions)
{
    WriteWholeFile(Path("target"), "");
    chmod(Path("target").c_str(), 0644);
    symlink("target", Path("link").c_str());
    timespec old = ModificationOf(Path("target"));
    // Through a link, the target's bits and time stay as they were while the link's own time is
    // set.
    EXPECT_EQ(FsSetAttrTime(Path("link").c_str(), kFsReadOnly, 0, 1'000'000'000, 0), 0);
    EXPECT_EQ(ModeOf(Path("target")), 0644u);
    EXPECT_EQ(ModificationOf(Path("target")).tv_sec, old.tv_sec);
    EXPECT_EQ(ModificationOf(Path("link")).tv_sec, 1'000'000'000);
    EXPECT_EQ(FsIsLink(Path("link").c_str()), 1);
    EXPECT_EQ(FsIsLink(Path("target").c_str()), 0);
    // FsIsLink looks at the path itself: -1 for a missing name.
    EXPECT_EQ(FsIsLink(Path("missing").c_str()), -1);
}

TEST_F(FsTest, CopiesPermissionsAndExactTimesFromTheSource)
{
    std::string source = Path("source"), target = Path("target");
    WriteWholeFile(source, "");
    WriteWholeFile(target, "");
    // 06751 carries set-user and set-group; the copy keeps only 0751, with the source's
    // modification time to the nanosecond.
    chmod(source.c_str(), 06751);
    timespec times[2] = { { 1'000'000'000, 5 }, { 1'100'000'000, 987'654'321 } };
    utimensat(AT_FDCWD, source.c_str(), times, 0);
    struct stat info { };
    ASSERT_EQ(stat(source.c_str(), &info), 0);
    EXPECT_EQ(FsCopyAttrTime(info, target.c_str()), 0);
    EXPECT_EQ(ModeOf(target), 0751u) << "never set-user or set-group";
    EXPECT_EQ(ModificationOf(target).tv_sec, 1'100'000'000);
    EXPECT_EQ(ModificationOf(target).tv_nsec, 987'654'321);

    WriteWholeFile(Path("open"), "");
    int fd = open(Path("open").c_str(), O_WRONLY);
    // The descriptor version gives a write-only open file the same bits and nanosecond time.
    EXPECT_EQ(FsCopyAttrTimeFd(info, fd), 0);
    close(fd);
    EXPECT_EQ(ModeOf(Path("open")), 0751u);
    EXPECT_EQ(ModificationOf(Path("open")).tv_nsec, 987'654'321);
}

} // namespace
