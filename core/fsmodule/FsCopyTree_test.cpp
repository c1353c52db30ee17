// Copying and moving without questions: whole trees with every kind of
// entry, permission bits and times, destinations and masks, renames within
// a file system, copies and deletions across file systems, and what is
// refused.
#include "fsmodule/FsCopyDestination.h"
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsCopyTestKit.h"
#include "fsmodule/FsModuleState.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

using namespace fstest;

void SetTimes(const std::string& path, timespec modification)
{
    timespec times[2] = { { 1'000'000'000, 123 }, modification };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The copy engine's own loop, and the kernel's copy (the ApiCopy setting).
class CopyTreeTest : public CopyTest, public testing::WithParamInterface<uint32_t> {
protected:
    uint32_t Method() const { return GetParam(); }

    void MakeTree()
    {
        WriteWholeFile(Path("from/plain"), Pattern(300'000));
        MakeDir("from/tree");
        MakeFile("from/tree/.hidden", 0600);
        MakeDir("from/tree/sub");
        WriteWholeFile(Path("from/tree/sub/deep"), Pattern(70'000));
        MakeDir("from/tree/empty");
        MakeFile("from/bad\xff\xfe");
        MakeFile("from/tree/also\xc3(bad", 0640);
        ASSERT_EQ(symlink("..", Path("from/tree/up").c_str()), 0);
        ASSERT_EQ(symlink("/", Path("from/tree/root").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", Path("from/dangling").c_str()), 0);
        ASSERT_EQ(mkfifo(Path("from/tree/pipe").c_str(), 0640), 0);
        // Read-only, and holding something: the copy fills it first.
        MakeDir("from/tree/locked");
        MakeFile("from/tree/locked/inside");
        ASSERT_EQ(chmod(Path("from/tree/locked").c_str(), 0555), 0);
        ASSERT_EQ(chmod(Path("from/tree/sub").c_str(), 0750), 0);
    }
};

INSTANTIATE_TEST_SUITE_P(Methods, CopyTreeTest, testing::Values(0u, kOpApiCopy),
    [](const auto& info) { return info.param == 0 ? "Loop" : "Kernel"; });

// Links are copied as links (the loop back up ends at once), a FIFO is
// made anew, and names that are no UTF-8 come through as they are.
TEST_P(CopyTreeTest, CopiesEveryKindOfEntryAndLeavesTheSource)
{
    MakeTree();
    Names before = Tree("from");
    Get({ "plain", "tree", "bad\xff\xfe", "dangling" }, "../to", kOpQuiet | Method());
    EXPECT_EQ(Tree("to"), before);
    EXPECT_EQ(Tree("from"), before);
    EXPECT_EQ(ReadWholeFile(Path("to/plain")), Pattern(300'000));
    EXPECT_EQ(ReadWholeFile(Path("to/tree/sub/deep")), Pattern(70'000));
}

// Bits and times to the nanosecond, of files and of directories (which
// get theirs after what they hold).
TEST_P(CopyTreeTest, KeepsPermissionBitsAndTimes)
{
    MakeTree();
    const timespec old { 1'234'567'890, 987'654'321 };
    for (const char* name :
        { "plain", "tree/sub/deep", "tree/sub", "tree/locked", "tree", "tree/up" })
        SetTimes(Path(std::string("from/") + name), old);
    Get({ "plain", "tree" }, Path("to"), kOpQuiet | Method());
    for (const char* name : { "plain", "tree/.hidden", "tree/also\xc3(bad", "tree/sub/deep",
             "tree/sub", "tree/locked", "tree", "tree/up" }) {
        struct stat from = Info(Path(std::string("from/") + name));
        struct stat to = Info(Path(std::string("to/") + name));
        EXPECT_EQ(to.st_mode, from.st_mode) << name;
        EXPECT_TRUE(SameTime(to.st_mtim, from.st_mtim)) << name;
    }
    EXPECT_TRUE(SameTime(Info(Path("to/plain")).st_mtim, old));
}

TEST_F(CopyTest, DestinationsAreTakenFromTheDirectoryCopiedFrom)
{
    ASSERT_EQ(symlink("../to", Path("from/link").c_str()), 0);
    struct Case {
        std::string text;
        std::string destination;
    };
    const Case cases[] = {
        { "../to", Path("to/") },
        { "../to/", Path("to/") },
        { Path("to"), Path("to/") },
        { "../to/../to/new", Path("to/new") },
        { "new", Path("from/new") },
        { "*.bak", Path("from/*.bak") },
        { "../missing/dir/", Path("missing/dir/") },
        { "../missing/name", Path("missing/name") },
        // A link stays the path the user named, as the shell's cd keeps it.
        { "link", Path("from/link/") },
        { "", Path("from/") },
        { "/", "/" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FsCopyDestination(Path("from"), c.text), c.destination) << c.text;
}

TEST_F(CopyTest, MasksNameTheCopies)
{
    MakeFile("from/readme.txt");
    MakeFile("from/notes.txt");
    MakeDir("from/dir");
    Get({ "readme.txt", "notes.txt", "dir" }, "*.bak", kOpQuiet);
    Get({ "readme.txt" }, "../to/A?C?", kOpQuiet);
    Get({ "notes.txt" }, "../to/*", kOpQuiet);
    EXPECT_EQ(Tree("from"),
        (Names { "dir.bak/", "dir/", "notes.bak", "notes.txt", "readme.bak", "readme.txt" }));
    EXPECT_EQ(Tree("to"), (Names { "AeCd", "notes.txt" }));
}

// A destination directory that does not exist yet is made.
TEST_F(CopyTest, ADirectoryNamedWithASlashIsMade)
{
    MakeFile("from/a");
    MakeFile("from/b");
    Get({ "a", "b" }, "../to/new/deeper/", kOpQuiet);
    EXPECT_EQ(Tree("to"), (Names { "new/", "new/deeper/", "new/deeper/a", "new/deeper/b" }));
}

// The same inode under the new name: nothing was copied.
TEST_F(CopyTest, MovingWithinAFileSystemRenames)
{
    MakeFile("from/file");
    MakeDir("from/dir");
    MakeFile("from/dir/inner");
    ino_t file = Info(Path("from/file")).st_ino;
    ino_t dir = Info(Path("from/dir")).st_ino;
    ino_t inner = Info(Path("from/dir/inner")).st_ino;
    Get({ "file", "dir" }, "../to", kOpQuiet | kOpMove);
    EXPECT_EQ(Tree("from"), Names {});
    EXPECT_EQ(Info(Path("to/file")).st_ino, file);
    EXPECT_EQ(Info(Path("to/dir")).st_ino, dir);
    EXPECT_EQ(Info(Path("to/dir/inner")).st_ino, inner);
}

// Onto an existing directory the move joins it, entry by entry.
TEST_F(CopyTest, MovingIntoAnExistingDirectoryJoinsIt)
{
    MakeDir("from/dir");
    MakeFile("from/dir/new");
    MakeDir("to/dir");
    MakeFile("to/dir/old");
    ino_t moved = Info(Path("from/dir/new")).st_ino;
    Get({ "dir" }, "../to", kOpQuiet | kOpMove);
    EXPECT_EQ(Tree("from"), Names {});
    EXPECT_EQ(Tree("to"), (Names { "dir/", "dir/new", "dir/old" }));
    EXPECT_EQ(Info(Path("to/dir/new")).st_ino, moved);
}

TEST_F(CopyTest, MovingToAnotherFileSystemCopiesAndDeletes)
{
    std::string other = OtherFileSystem();
    if (other.empty())
        GTEST_SKIP() << "/dev/shm is on the same file system here";
    WriteWholeFile(Path("from/file"), Pattern(200'000));
    ASSERT_EQ(chmod(Path("from/file").c_str(), 0604), 0);
    MakeDir("from/dir");
    MakeDir("from/dir/sub");
    MakeFile("from/dir/sub/inner");
    ASSERT_EQ(symlink("sub", Path("from/dir/link").c_str()), 0);
    ASSERT_EQ(mkfifo(Path("from/dir/pipe").c_str(), 0600), 0);
    Names moved = Tree("from");
    Get({ "file", "dir" }, other, kOpQuiet | kOpMove);
    EXPECT_EQ(Tree("from"), Names {});
    EXPECT_EQ(Tree(other), moved);
    EXPECT_EQ(ReadWholeFile(other + "/file"), Pattern(200'000));
    EXPECT_EQ(Info(other + "/file").st_mode & 07777, 0604u);

    // And back, named by full paths.
    Put({ other + "/file", other + "/dir" }, Path("to"), kOpQuiet | kOpMove);
    EXPECT_EQ(Tree(other), Names {});
    EXPECT_EQ(Tree("to"), moved);
}

TEST_F(CopyTest, PutCopiesFilesNamedByFullPaths)
{
    MakeFile("from/a");
    MakeDir("from/dir");
    MakeFile("from/dir/b");
    Put({ Path("from/a"), Path("from/dir"), Path("from/.."), "" }, Path("to"), kOpQuiet);
    EXPECT_EQ(Tree("to"), (Names { "a", "dir/", "dir/b" }));
    EXPECT_EQ(Tree("from"), (Names { "a", "dir/", "dir/b" }));
}

// Each refusal has its box, and nothing changes.
TEST_F(CopyTest, NothingIsCopiedIntoOrOntoItself)
{
    MakeDir("from/dir");
    MakeDir("from/dir/sub");
    MakeFile("from/file");
    ASSERT_EQ(link(Path("from/file").c_str(), Path("from/hard").c_str()), 0);
    ASSERT_EQ(symlink("dir/sub", Path("from/inside").c_str()), 0);
    struct Case {
        std::string name;
        std::string destination;
        uint32_t flags;
        int text;
    };
    const Case cases[] = {
        { "dir", "dir", 0, 1201 },
        { "dir", "dir/sub/", 0, 1201 },
        { "dir", "dir/sub/new", kOpMove, 1201 },
        { "dir", "inside/", 0, 1201 },
        { "dir", ".", kOpMove, 1201 },
        { "file", ".", 0, 1200 },
        { "file", Path("from/file"), kOpMove, 1200 },
        { "file", "hard", 0, 1200 },
    };
    Names before = Tree("from");
    for (const Case& c : cases) {
        std::vector<SeenBox> seen = GetAsked({ c.name }, c.destination, U"s", c.flags);
        EXPECT_EQ(seen, std::vector<SeenBox> { Box(Path("from/") + c.name, c.text) })
            << c.name << " to " << c.destination;
        EXPECT_EQ(Tree("from"), before) << c.name << " to " << c.destination;
    }
}

// A socket or a device has nothing to copy; it is reported and the rest
// goes on.
TEST_F(CopyTest, SocketsAndDevicesAreReportedAndNeverOpened)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string socketPath = Path("from/socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    MakeFile("from/file");
    std::vector<SeenBox> seen = m_desk.Run(U"ss", [&] {
        Put({ "/dev/zero", Path("from/socket"), Path("from/file") }, Path("to"), 0);
    });
    EXPECT_EQ(
        seen, (std::vector<SeenBox> { Box(Path("from/socket"), 1129), Box("/dev/zero", 1129) }));
    EXPECT_EQ(Tree("to"), Names { "file" });
}

// A copy into a directory removes what copies killed long ago left there
// under their temporary names; a copy that runs now (its file locked, or
// just made) and anything else keep theirs.
TEST_F(CopyTest, WhatCopiesKilledLongAgoLeftIsRemoved)
{
    MakeFile("from/a");
    timespec old[2] = { { 1'000'000'000, 0 }, { 1'000'000'000, 0 } };
    for (const char* name : { ".vantor-copy-killed", ".vantor-copy-running", "other" }) {
        MakeFile(std::string("to/") + name);
        ASSERT_EQ(utimensat(AT_FDCWD, Path(std::string("to/") + name).c_str(), old, 0), 0);
    }
    MakeFile("to/.vantor-copy-new");
    MakeDir("to/.vantor-copy-dir");
    int running = open(Path("to/.vantor-copy-running").c_str(), O_RDONLY);
    ASSERT_EQ(flock(running, LOCK_EX), 0);
    Get({ "a" }, "../to", kOpQuiet);
    close(running);
    EXPECT_EQ(Tree("to"),
        (Names { ".vantor-copy-dir/", ".vantor-copy-new", ".vantor-copy-running", "a", "other" }));
}

TEST_F(CopyTest, ATerminatingModuleCopiesNothing)
{
    MakeFile("from/file");
    FsModuleState::Get().SetTerminating();
    Get({ "file" }, "../to", kOpQuiet);
    FS_VInitialize(nullptr, 0);
    EXPECT_EQ(Tree("to"), Names {});
}

} // namespace
