// Listings: which entries appear, with which attributes, sizes and times.
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using NameList = std::vector<std::string>;

// One of each kind of entry the attributes tell apart.
class FsFindTest : public FsTest {
protected:
    // Creates a 5-byte file, a dot file, a mode-0444 file, a directory, a dot directory and a
    // FIFO.
    void SetUp() override
    {
        FsTest::SetUp();
        WriteWholeFile(Path("plain"), "12345");
        WriteWholeFile(Path(".hid"), "");
        WriteWholeFile(Path("ro"), "");
        chmod(Path("ro").c_str(), 0444);
        mkdir(Path("sub").c_str(), 0755);
        mkdir(Path(".hdir").c_str(), 0755);
        mkfifo(Path("pipe").c_str(), 0644);
    }
};

TEST_F(FsFindTest, ListsDotDotButNeverDot)
{
    // ".." is listed for a subdirectory, but neither "." nor ".." is listed for the root.
    EXPECT_EQ(ListNames(m_dir), (NameList { "..", ".hdir", ".hid", "pipe", "plain", "ro", "sub" }));
    NameList root = ListNames("/");
    EXPECT_EQ(std::count(root.begin(), root.end(), ".."), 0) << "the root has no parent";
    EXPECT_EQ(std::count(root.begin(), root.end(), "."), 0);
}

// The low bits of the filter say which attributes an entry may have. An attribute shifted into the
// high half must also be present, so 0x7F | (kFsReadOnly << 16) keeps only "ro".
TEST_F(FsFindTest, FilterAllowsAndRequiresAttributes)
{
    struct Case {
        uint32_t filter;
        NameList names;
    } cases[] = {
        { 0x7F, { "..", ".hdir", ".hid", "pipe", "plain", "ro", "sub" } },
        { 0x7B, { ".hid", "pipe", "plain", "ro" } },
        { 0x7F | (kFsDirectory << 16), { "..", ".hdir", "sub" } },
        { 0x7F | (kFsReadOnly << 16), { "ro" } },
        { 0x7F | (kFsSystem << 16), { "pipe" } },
        // What the plug-in scan allows: no hidden and no system entries.
        { 0x57, { "..", "plain", "ro", "sub" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListNames(m_dir, c.filter), c.names) << std::hex << c.filter;
}

// Hidden comes from a leading dot, read-only from a missing write bit, and system from anything
// that is neither a file nor a directory. Links carry kFsEntryLink plus their target's attributes
// and size. A dangling link has no attributes and size 0.
TEST_F(FsFindTest, AttributesComeFromTypeNameAndWriteBit)
{
    symlink("sub", Path("to-sub").c_str());
    symlink("plain", Path("to-plain").c_str());
    symlink("nowhere", Path("dangling").c_str());
    struct Case {
        const char* name;
        uint32_t attributes;
        uint32_t flags;
        uint64_t size;
    } cases[] = {
        { "plain", kFsArchive, 0, 5 },
        { ".hid", kFsArchive | kFsHidden, 0, 0 },
        { "ro", kFsArchive | kFsReadOnly, 0, 0 },
        { "sub", kFsDirectory, 0, 0 },
        { "..", kFsDirectory, 0, 0 },
        { ".hdir", kFsDirectory | kFsHidden, 0, 0 },
        { "pipe", kFsSystem, 0, 0 },
        { "to-sub", kFsDirectory, kFsEntryLink, 0 },
        { "to-plain", kFsArchive, kFsEntryLink, 5 },
        { "dangling", 0, kFsEntryLink, 0 },
    };
    for (const Case& c : cases) {
        FsEntry entry = Find(m_dir, c.name);
        EXPECT_EQ(entry.attributes, c.attributes) << c.name;
        EXPECT_EQ(entry.flags, c.flags) << c.name;
        EXPECT_EQ(entry.size, c.size) << c.name;
    }
}

TEST_F(FsFindTest, SocketsAndDevicesAreSystemEntries)
{
    // Binding the socket creates a socket entry in the test directory, which stays after close.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string path = Path("socket");
    // sun_path must also hold the NUL, which the zeroed address already provides.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    EXPECT_EQ(Find(m_dir, "socket").attributes, kFsSystem);
    // /dev/null is a character device, so it counts as system too.
    EXPECT_EQ(Find("/dev", "null").attributes, kFsSystem);
}

TEST_F(FsTest, LimitEndsTheListing)
{
    // Ten files pass filter 0x7B, and ".." does not. After a batch of 3, the next call returns
    // null and NoMoreFiles while seven files remain, so the limit ends the listing rather than
    // paging it.
    for (int i = 0; i < 10; ++i)
        WriteWholeFile(Path("f" + std::to_string(i)), "");
    FsFindContext* context = FsFindInit(m_dir.c_str(), "*", 0x7B);
    int count = -1;
    EXPECT_NE(FsFind(context, 3, &count), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(FsFind(context, 3, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(KeGetError(), KeErr::NoMoreFiles);
    FsFindClose(context);
}

TEST_F(FsTest, MaskMatchesWholeCharacters)
{
    // "é" is two bytes but matches a single "?". Matching is case-sensitive, so "b.TXT" misses
    // "*.txt". Only "*" also brings in "..".
    for (const char* name : { "a.txt", "b.TXT", "c.txt.bak", "\xC3\xA9.txt", "ab.txt" })
        WriteWholeFile(Path(name), "");
    struct Case {
        const char* mask;
        NameList names;
    } cases[] = {
        { "*.txt", { "a.txt", "ab.txt", "\xC3\xA9.txt" } },
        { "?.txt", { "a.txt", "\xC3\xA9.txt" } },
        { "*b*", { "ab.txt", "b.TXT", "c.txt.bak" } },
        { "*.t?t*", { "a.txt", "ab.txt", "c.txt.bak", "\xC3\xA9.txt" } },
        { "a.txt", { "a.txt" } },
        { "*", { "..", "a.txt", "ab.txt", "b.TXT", "c.txt.bak", "\xC3\xA9.txt" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListNames(m_dir, 0x7F, c.mask), c.names) << c.mask;
}

TEST_F(FsTest, ListsSizesAndTimesBeyond32Bits)
{
    // The size exceeds 2^32, and the timestamp exceeds INT32_MAX (2,147,483,647).
    constexpr uint64_t kSize = 5'000'000'000;
    constexpr int64_t kYear2100 = 4'102'444'800;
    int fd = open(Path("big").c_str(), O_CREAT | O_WRONLY, 0644);
    // Sets the size without writing any data.
    ASSERT_EQ(ftruncate(fd, kSize), 0);
    // futimens takes the access time first, then the modification time. They differ by one second
    // so a swap would show.
    timespec times[2] = { { kYear2100 + 1, 0 }, { kYear2100, 0 } };
    futimens(fd, times);
    close(fd);
    FsEntry entry = Find(m_dir, "big");
    EXPECT_EQ(entry.size, kSize);
    EXPECT_EQ(entry.modificationTime, kYear2100);
    EXPECT_EQ(entry.accessTime, kYear2100 + 1);
}

TEST_F(FsTest, NamesThatAreNotUtf8ListMoveAndDelete)
{
    // These byte names are not valid UTF-8. They must still list, move and delete unchanged.
    const std::string bad = "\xFF\xFE-bad";
    const std::string moved = "\xC3(-moved";
    WriteWholeFile(Path(bad), "data");
    EXPECT_EQ(ListNames(m_dir), (NameList { "..", bad }));
    EXPECT_EQ(FsMove(Path(bad).c_str(), Path(moved).c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path(moved)), "data");
    EXPECT_EQ(FsKill(Path(moved).c_str()), 0);
    EXPECT_EQ(ListNames(m_dir), (NameList { ".." }));
}

TEST_F(FsTest, MissingDirectoryGivesNullAndTheCause)
{
    struct Case {
        std::string directory;
        int error;
    } cases[] = {
        { Path("missing"), KeErr::FileNotFound },
        { Path("missing/deeper"), KeErr::PathNotFound },
    };
    for (const Case& c : cases) {
        FsFindContext* context = FsFindInit(c.directory.c_str(), "*", 0x7F);
        int count = -1;
        // The failure shows at FsFind: it returns null, sets the count to 0 and sets the error
        // code.
        EXPECT_EQ(FsFind(context, 0, &count), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(KeGetError(), c.error) << c.directory;
        FsFindClose(context);
    }
}

TEST_F(FsTest, UnreadableDirectoryIsRefused)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to act as another user";
    // The test directory must be enterable by others, so that only closed's own 0700 mode refuses
    // access.
    chmod(m_dir.c_str(), 0755);
    mkdir(Path("closed").c_str(), 0700);
    int error = RunAsNobody([&] {
        FsFindContext* context = FsFindInit(Path("closed").c_str(), "*", 0x7F);
        int count = 0;
        FsFind(context, 0, &count);
        // The error is read before FsFindClose runs.
        int error = KeGetError();
        FsFindClose(context);
        return error;
    });
    EXPECT_EQ(error, KeErr::AccessDenied);
}

} // namespace
