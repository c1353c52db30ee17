// Instances: opening, changing directory (with the fall-backs for
// directories that have gone), listings and making directories.
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsModuleTestKit.h"
#include "fsmodule/FsPath.h"
#include "platform/KeError.h"

#include <map>

namespace {

using namespace fstest;
using Names = std::vector<std::string>;

// Exercises instances through the module's entry points in the fixture's directory m_dir. Each
// test opens an instance and calls FS_VSetDirectory, FS_VFindFiles or FS_VCreateDirectory, then
// reads the result back through FS_VGetDirectory, which Directory turns into a string. Between
// calls, directories are made or removed from outside to reach the fall-backs in TryEnter and
// TryChange. Where a call would ask the user, a Desk runs it and answers its boxes in turn, and
// the boxes seen are compared by path and message. The closing FsPath test pins down the text
// rules that the expected paths rest on.
class InstanceTest : public ModuleTest {
protected:
    std::string Directory(void* instance) const { return FS_VGetDirectory(instance); }
};

TEST_F(InstanceTest, EntersAndLeavesDirectories)
{
    MakeDir("a");
    MakeDir("a/b");
    Instance instance = Open(m_dir);
    ASSERT_EQ(Directory(instance.get()), m_dir);
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "a", 0), 0);
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "b", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("a/b"));
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "..", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("a"));
    // Joined and normalized as text, "m_dir/a/../a/b/../.." reduces to m_dir, so the first
    // FsSetCwd in TryChange already succeeds.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "../a/b/../..", 0), 0);
    EXPECT_EQ(Directory(instance.get()), m_dir);
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "/", 0), 0);
    EXPECT_EQ(Directory(instance.get()), "/");
    EXPECT_EQ(FS_VSetDirectory(instance.get(), Path("a").c_str(), 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("a"));
}

// A directory entered through a symbolic link keeps the link's path, and
// ".." leaves the link the way it came, as the shell's cd does.
TEST_F(InstanceTest, ALinkIsEnteredByItsOwnPath)
{
    MakeDir("real");
    MakeDir("real/inner");
    MakeDir("elsewhere");
    ASSERT_EQ(symlink("../real", Path("elsewhere/link").c_str()), 0);
    Instance instance = Open(Path("elsewhere"));
    // The textual target elsewhere/link exists, so Entered keeps that path instead of the kernel's
    // name for the real directory.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "link", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("elsewhere/link"));
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "inner", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("elsewhere/link/inner"));
    // Read as text, "../.." from elsewhere/link/inner drops two steps and lands on elsewhere, not
    // on the link target's parent.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "../..", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("elsewhere"));
    // What the text cannot name, the kernel resolves from the directory.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "link/../real/inner", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("real/inner"));
}

// Each instance keeps its own directory although the process has one.
TEST_F(InstanceTest, InstancesResolveAgainstTheirOwnDirectory)
{
    MakeDir("left");
    MakeDir("left/x");
    MakeDir("right");
    Instance left = Open(Path("left"));
    Instance right = Open(Path("right"));
    // Each change starts from the instance's stored directory, not from the process's directory,
    // which the later Open of right moved.
    EXPECT_EQ(FS_VSetDirectory(left.get(), "x", 0), 0);
    EXPECT_EQ(Directory(left.get()), Path("left/x"));
    EXPECT_EQ(Directory(right.get()), Path("right"));
}

TEST_F(InstanceTest, AQuietChangeToAMissingDirectoryNamesItAnyway)
{
    MakeDir("a");
    Instance instance = Open(Path("a"));
    // The kernel cannot enter the path, so the quiet branch of FS_VSetDirectory stores the joined,
    // normalized text and still returns -1.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "new/deeper", kOpQuiet), -1);
    EXPECT_EQ(Directory(instance.get()), Path("a/new/deeper"));
    // The stored directory a/new/deeper does not exist, so TryChange fails at once, and the text
    // gives a/new/deeper/../other = a/new/other.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "../other", kOpQuiet), -1);
    EXPECT_EQ(Directory(instance.get()), Path("a/new/other"));
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "/nowhere/at/all", kOpQuiet), -1);
    EXPECT_EQ(Directory(instance.get()), "/nowhere/at/all");
    // An empty path is refused as an invalid parameter before anything is joined, so the directory
    // stays as it was.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "", kOpQuiet), -1);
    EXPECT_EQ(Directory(instance.get()), "/nowhere/at/all");
}

// The directory shown was removed by someone else: its listing offers only
// the way up, and the way up leads to the nearest directory that is left.
TEST_F(InstanceTest, AVanishedDirectoryFallsBackToTheNearestParentLeft)
{
    MakeDir("a");
    MakeDir("a/b");
    MakeDir("a/b/c");
    Instance instance = Open(Path("a/b/c"));
    std::filesystem::remove_all(Path("a/b"));
    EXPECT_EQ(Listed(instance.get()), Names { ".." });
    // Both a/b and a/b/c are gone, so the ".." case of TryChange climbs with EnterNearest from a/b
    // to a, and the kernel then names a.
    EXPECT_EQ(FS_VSetDirectory(instance.get(), "..", 0), 0);
    EXPECT_EQ(Directory(instance.get()), Path("a"));

    // Removed while current, the process's directory is found again through
    // the last one entered.
    MakeDir("a/gone");
    Instance inside = Open(Path("a/gone"));
    ASSERT_EQ(rmdir(Path("a/gone").c_str()), 0);
    // Item 0 asks for the current directory. The kernel can no longer name it, so StartDirectory
    // uses the last directory entered (a/gone), and TryEnter falls back to its parent a.
    Instance opened(FS_VOpenPlugin(0, 0, nullptr));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Directory(opened.get()), Path("a"));
}

TEST_F(InstanceTest, OpensMountPointsByTheirNumberInTheDriveList)
{
    MakeDir("m1");
    FsSetDriveList({ Path("m1"), Path("unmounted/deep") });
    Instance first(FS_VOpenPlugin(0, 1, nullptr));
    // Without kOpQuiet a missing mount point is still entered: TryEnter takes the path-not-found
    // branch and climbs from m_dir/unmounted to m_dir.
    Instance missing(FS_VOpenPlugin(0, 2, nullptr));
    // Item 3 is past the two-entry list, so StartDirectory gives an empty target. TryEnter fails,
    // and the quiet branch stores Normal("") = "/".
    Instance beyond(FS_VOpenPlugin(kOpQuiet, 3, nullptr));
    // An empty list makes StartDirectory read the real drives again on the next numbered open.
    FsSetDriveList({});
    EXPECT_EQ(Directory(first.get()), Path("m1"));
    EXPECT_EQ(Directory(missing.get()), m_dir) << "the nearest existing parent";
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(Directory(beyond.get()), "/");
}

TEST_F(InstanceTest, ListsEveryKindOfEntryWithItsAttributes)
{
    MakeFile("file.txt");
    MakeFile(".hidden");
    MakeFile("read-only", 0444);
    MakeDir("dir");
    ASSERT_EQ(symlink("dir", Path("link").c_str()), 0);
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    std::string odd = "bad\xff\xfe name";
    MakeFile(odd);
    Instance instance = Open(m_dir);
    FileEntry* entries = nullptr;
    int count = 0;
    ASSERT_EQ(FS_VFindFiles(instance.get(), &entries, &count, 0), 0);
    std::map<std::string, const FileEntry*> byName;
    for (int i = 0; i < count; ++i)
        byName[entries[i].name] = &entries[i];
    // Seven made entries plus "..".
    ASSERT_EQ(byName.size(), 8u);
    struct Case {
        std::string name;
        uint32_t attributes;
        uint32_t flags;
    };
    const Case cases[] = {
        { "..", kFileDirectory, 0 },
        { "file.txt", kFileArchive, 0 },
        { ".hidden", kFileArchive | kFileHidden, 0 },
        { "read-only", kFileArchive | kFileReadOnly, 0 },
        { "dir", kFileDirectory, 0 },
        { "link", kFileDirectory, kFsEntryLink },
        { "fifo", kFileSystem, 0 },
        { odd, kFileArchive, 0 },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        const FileEntry& entry = *byName[c.name];
        EXPECT_EQ(entry.attributes & 0x7F, c.attributes) << c.name;
        EXPECT_EQ(entry.reserved1, c.flags) << c.name;
        EXPECT_EQ(entry.size, static_cast<int32_t>(sizeof(FileEntry)));
        EXPECT_STREQ(entry.description, "");
        EXPECT_STREQ(entry.secondText, "");
        EXPECT_EQ(entry.panelFlags, 0u);
    }
    EXPECT_EQ(byName["file.txt"]->FileSize(), 4u);
    EXPECT_GT(byName["file.txt"]->modificationTime, 0);
    FS_VFindClose(instance.get(), entries, count);
}

// A listing is made in place from the names read first: in a directory
// whose names fill several of the blocks they are read into, every entry
// still carries its own name and its own file's size.
TEST_F(InstanceTest, EveryEntryOfALargeListingIsItsOwnFile)
{
    constexpr int kFiles = 3000;
    const std::string stem(120, 'n');
    for (int i = 0; i < kFiles; ++i) {
        std::string name = stem + std::to_string(i);
        MakeFile(name);
        // Each file's size is its index plus one, so a size that matches its name shows that the
        // entry was not mixed up with another.
        ASSERT_EQ(truncate(Path(name).c_str(), i + 1), 0);
    }
    Instance instance = Open(m_dir);
    FileEntry* entries = nullptr;
    int count = 0;
    ASSERT_EQ(FS_VFindFiles(instance.get(), &entries, &count, 0), 0);
    // 3000 files plus "..". Names of about 124 bytes each add up to far more than one read block.
    ASSERT_EQ(count, kFiles + 1);
    std::vector<bool> seen(kFiles);
    for (int i = 0; i < count; ++i) {
        std::string name = entries[i].name;
        if (name == "..")
            continue;
        ASSERT_TRUE(name.starts_with(stem)) << name;
        int index = std::stoi(name.substr(stem.size()));
        EXPECT_FALSE(seen[index]) << name;
        seen[index] = true;
        EXPECT_EQ(entries[i].FileSize(), static_cast<uint64_t>(index + 1)) << name;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kFiles);
    FS_VFindClose(instance.get(), entries, count);
}

TEST_F(InstanceTest, TheRootHasNoWayUp)
{
    Instance instance = Open("/");
    // The root has no parent, so its listing must not offer "..". "tmp" only shows that the
    // listing was not empty.
    Names names = Listed(instance.get(), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
    EXPECT_NE(std::count(names.begin(), names.end(), "tmp"), 0);
}

// A listing that fails asks whether to try again; Cancel leaves the way up.
TEST_F(InstanceTest, AFailedListingAsksAndLeavesTheWayUp)
{
    MakeDir("gone");
    Instance instance = Open(Path("gone"));
    ASSERT_EQ(rmdir(Path("gone").c_str()), 0);
    Desk desk;
    Names names;
    // The answers go in order: retry once, then cancel. Both tries fail the same way, so the same
    // box is seen twice.
    std::vector<SeenBox> seen = desk.Run(U"rc", [&] { names = Listed(instance.get(), 0); });
    EXPECT_EQ(names, Names { ".." });
    SeenBox box { Path("gone"), Str(1103) };
    EXPECT_EQ(seen, (std::vector<SeenBox> { box, box }));
}

TEST_F(InstanceTest, AFailedChangeAsksAndKeepsTheDirectoryOnCancel)
{
    Instance instance = Open(m_dir);
    Desk desk;
    int result = 0;
    std::vector<SeenBox> seen
        = desk.Run(U"c", [&] { result = FS_VSetDirectory(instance.get(), "missing", 0); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Directory(instance.get()), m_dir);
    EXPECT_EQ(seen, (std::vector<SeenBox> { { Path("missing"), Str(1103) } }));
}

TEST_F(InstanceTest, MakesDirectoriesWithEveryMissingOneOnTheWay)
{
    MakeDir("work");
    MakeFile("work/file");
    Instance instance = Open(Path("work"));
    // Intermediate directories a and a/b are made along with c.
    EXPECT_EQ(FS_VCreateDirectory(instance.get(), "a/b/c", 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(Path("work/a/b/c")));
    // A trailing slash still makes just the named directory.
    EXPECT_EQ(FS_VCreateDirectory(instance.get(), "a/b/d/", 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(Path("work/a/b/d")));
    EXPECT_EQ(FS_VCreateDirectory(instance.get(), Path("absolute").c_str(), 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(Path("absolute")));
    // An empty name succeeds without making anything.
    EXPECT_EQ(FS_VCreateDirectory(instance.get(), "", 0), 0);
    // Quiet failures: it exists, or a file stands in the way.
    EXPECT_EQ(FS_VCreateDirectory(instance.get(), "a/b", kOpQuiet), -1);
    EXPECT_EQ(KeGetError(), 183);
    // A regular file in place of a directory stops the making of sub.
    EXPECT_EQ(FS_VCreateDirectory(instance.get(), "file/sub", kOpQuiet), -1);
    EXPECT_FALSE(Exists("work/file/sub"));
}

// The instance's own directory was removed from outside: a name within it
// is refused with the usual box instead of bringing the directory back.
TEST_F(InstanceTest, MakingADirectoryInAVanishedOneIsRefused)
{
    MakeDir("gone");
    Instance instance = Open(Path("gone"));
    // The instance keeps its stored path although the directory is gone.
    std::filesystem::remove(Path("gone"));
    for (const char* name : { "new", "a/b" })
        EXPECT_EQ(FS_VCreateDirectory(instance.get(), name, kOpQuiet), -1) << name;
    EXPECT_FALSE(Exists("gone"));
    Desk desk;
    std::vector<SeenBox> seen
        = desk.Run(U"c", [&] { FS_VCreateDirectory(instance.get(), "new", 0); });
    // The box names the path that would have been made inside the vanished directory.
    EXPECT_EQ(seen, (std::vector<SeenBox> { { Path("gone/new"), Str(1104) } }));
    EXPECT_FALSE(Exists("gone"));
}

TEST_F(InstanceTest, AFailedMakeDirectoryAsks)
{
    MakeDir("there");
    Instance instance = Open(m_dir);
    Desk desk;
    int result = 0;
    std::vector<SeenBox> seen
        = desk.Run(U"c", [&] { result = FS_VCreateDirectory(instance.get(), "there", 0); });
    EXPECT_EQ(result, -1);
    // Without kOpQuiet an existing target raises a box; cancel gives -1.
    EXPECT_EQ(seen, (std::vector<SeenBox> { { Path("there"), Str(1145) } }));
}

TEST(FsPathTest, NormalFormsAndParents)
{
    const std::pair<const char*, const char*> normal[] = {
        { "/a/b/../c", "/a/c" },
        { "/a//b/./", "/a/b" },
        { "/..", "/" },
        { "/a/../..", "/" },
        { "/a\\b", "/a\\b" },
        { "", "/" },
    };
    // Normal resolves "." and ".." as text, never climbs above the root, keeps a backslash as an
    // ordinary character and turns an empty path into the root.
    for (auto [path, expected] : normal)
        EXPECT_EQ(FsPath::Normal(path), expected) << path;
    EXPECT_EQ(FsPath::Parent("/a/b"), "/a");
    EXPECT_EQ(FsPath::Parent("/a"), "/");
    // The root has no parent and gives an empty string, which TryEnter treats as an invalid drive.
    EXPECT_EQ(FsPath::Parent("/"), "");
    EXPECT_EQ(FsPath::Join("/a", "b"), "/a/b");
    EXPECT_EQ(FsPath::Join("/", "b"), "/b");
    // An absolute second part replaces the base, as an absolute path given to FS_VSetDirectory
    // would.
    EXPECT_EQ(FsPath::Join("/a", "/b"), "/b");
}

} // namespace
