// Listing one directory of an archive from its members' paths.
#include "ArchiveDirectory.h"

#include <gtest/gtest.h>

namespace {

// Builds a file member by default, with storedName equal to name and packedSize equal to size.
ArchiveMember Member(
    const std::string& name, uint64_t size = 1, bool directory = false, int64_t time = 100)
{
    ArchiveMember member;
    member.name = name;
    member.storedName = name;
    member.size = size;
    member.packedSize = size;
    member.directory = directory;
    member.modificationTime = time;
    return member;
}

// "name size" with "/" after a directory's name.
std::vector<std::string> Names(const std::vector<DirectoryItem>& items)
{
    std::vector<std::string> names;
    for (const DirectoryItem& item : items)
        names.push_back(item.name + (item.directory ? "/" : "") + " " + std::to_string(item.size));
    return names;
}

using Lines = std::vector<std::string>;

TEST(ArchiveDirectoryTest, BuildsDirectoriesFromMemberPaths)
{
    std::vector<ArchiveMember> members = { Member("a/b/c.txt", 5), Member("a/d.txt", 7),
        Member("top.txt", 3), Member("a/b/e.txt") };
    // "a" is listed once although three members lie below it, and items keep the order in which
    // names first appear.
    EXPECT_EQ(Names(ListDirectory(members, "")), (Lines { "a/ 0", "top.txt 3" }));
    EXPECT_EQ(Names(ListDirectory(members, "a")), (Lines { "b/ 0", "d.txt 7" }));
    EXPECT_EQ(Names(ListDirectory(members, "a/b")), (Lines { "c.txt 5", "e.txt 1" }));
    // Neither a directory that no member holds nor a file's own path used as a directory lists
    // anything.
    EXPECT_TRUE(ListDirectory(members, "nothing").empty());
    EXPECT_TRUE(ListDirectory(members, "a/b/c.txt").empty());
}

// Directory members before or after the members inside them: one entry,
// with the directory member's own time.
TEST(ArchiveDirectoryTest, ListsADirectoryOnceWithItsOwnTime)
{
    for (bool first : { true, false }) {
        std::vector<ArchiveMember> members = { Member("dir/file.txt", 1, false, 100) };
        // Putting the directory member first exercises the new-entry path. Putting it last
        // exercises the update of an entry that an inner path already made.
        members.insert(first ? members.begin() : members.end(), Member("dir", 0, true, 200));
        std::vector<DirectoryItem> items = ListDirectory(members, "");
        ASSERT_EQ(Names(items), (Lines { "dir/ 0" })) << first;
        EXPECT_EQ(items[0].modificationTime, 200) << first;
        EXPECT_EQ(Names(ListDirectory(members, "dir")), (Lines { "file.txt 1" }));
    }
}

// Names are compared exactly: "Docs" and "docs" are two directories.
TEST(ArchiveDirectoryTest, CaseMatters)
{
    std::vector<ArchiveMember> members = { Member("Docs/a"), Member("docs/b") };
    EXPECT_EQ(Names(ListDirectory(members, "")), (Lines { "Docs/ 0", "docs/ 0" }));
    // Listing "docs" shows only its own member "b", never "Docs/a".
    EXPECT_EQ(Names(ListDirectory(members, "docs")), (Lines { "b 1" }));
}

TEST(ArchiveDirectoryTest, UnsafePathsAreListedWholeAtTheRoot)
{
    struct Case {
        const char* path;
        bool safe;
    };
    // "..b" and "..." are ordinary names. A path is refused only for a part that is exactly ".."
    // or for a leading slash.
    for (Case c : { Case { "../x", false }, Case { "/tmp/x", false }, Case { "a/../../x", false },
             Case { "..", false }, Case { "a/..b/c", true }, Case { "a/./b", true },
             Case { "...", true } })
        EXPECT_EQ(IsSafeMemberPath(c.path), c.safe) << c.path;
    std::vector<ArchiveMember> members = { Member("../x"), Member("/tmp/x"), Member("ok/y") };
    // Unsafe members are shown at the root by their whole path, and nothing inside "ok" comes from
    // them.
    EXPECT_EQ(Names(ListDirectory(members, "")), (Lines { "../x 1", "/tmp/x 1", "ok/ 0" }));
    EXPECT_EQ(Names(ListDirectory(members, "ok")), (Lines { "y 1" }));
}

TEST(ArchiveDirectoryTest, AnItemStandsForItsMemberAndEverythingBelowIt)
{
    std::vector<ArchiveMember> members
        = { Member("a/b/c.txt"), Member("a/b"), Member("a/bc.txt"), Member("a/b/d/e.txt") };
    std::vector<std::string> names;
    for (const ArchiveMember* member : MembersOf(members, "a", "b"))
        names.push_back(member->name);
    EXPECT_EQ(names, (Lines { "a/b/c.txt", "a/b", "a/b/d/e.txt" }));
}

} // namespace
