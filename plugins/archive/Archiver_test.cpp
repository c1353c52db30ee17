// The archivers chosen for each format and job, and the argument vectors
// they get: names reach them as single arguments, patterns escaped where
// the program reads patterns.
#include "Archiver.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Looks the program up by name among those offered for this kind and job, so a test also fails
// when the program stops being offered; in that case the returned program holds null pointers.
ArchiverProgram Find(ArchiveKind kind, ArchiverJob job, const std::string& name)
{
    for (const ArchiverProgram& program : ArchiverPrograms(kind, job)) {
        if (program.program == name)
            return program;
    }
    ADD_FAILURE() << name << " is not offered";
    return {};
}

const std::vector<ArchiveItem> kItems = { { "-x [1]*.txt", false }, { "dir", true } };

// Each case gives the exact argv and working directory; unace gets no items and runs in the target
// instead.
TEST(ArchiverTest, ExtractsWithEachProgram)
{
    struct Case {
        ArchiveKind kind;
        const char* program;
        Args argv;
        const char* directory;
    };
    // clang-format off
    Case cases[] = {
        { ArchiveKind::kZip, "unzip", { "unzip", "-o", "/a.zip", "-d", "/t/", "\\-x \\[1\\]\\*.txt", "dir/*" }, "" },
        { ArchiveKind::kRar, "rar", { "rar", "x", "-o+", "--", "/a.zip", "-x [1]*.txt", "dir/*", "/t/" }, "" },
        { ArchiveKind::kRar, "unrar-free", { "unrar-free", "-x", "-f", "/a.zip", "-x [1]*.txt", "dir/in", "/t/" }, "" },
        { ArchiveKind::kRar, "7z", { "7z", "x", "-y", "-o/t/", "--", "/a.zip", "-x [1]*.txt", "dir" }, "" },
        { ArchiveKind::kArj, "arj", { "arj", "x", "-y", "--", "/a.zip", "/t/", "-x [1]*.txt", "dir/*" }, "" },
        { ArchiveKind::kAce, "unace", { "unace", "x", "-y", "/a.zip" }, "/t/" },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The expanded list holds "dir/in" as the only member below dir, and only unrar-free's
        // case uses it.
        ArchiverCommand command = ExtractCommand(Find(c.kind, ArchiverJob::kExtract, c.program),
            "/a.zip", kItems, { "-x [1]*.txt", "dir/in" }, "/t/");
        EXPECT_EQ(command.argv, c.argv) << c.program;
        EXPECT_EQ(command.workingDirectory, c.directory) << c.program;
    }
}

TEST(ArchiverTest, DeletesAndAdds)
{
    EXPECT_EQ(
        DeleteCommand(Find(ArchiveKind::kZip, ArchiverJob::kDelete, "zip"), "/a", kItems).argv,
        (Args { "zip", "-d", "/a", "--", "\\-x \\[1\\]\\*.txt", "dir/*" }));
    EXPECT_EQ(
        DeleteCommand(Find(ArchiveKind::kArj, ArchiverJob::kDelete, "arj"), "/a", kItems).argv,
        (Args { "arj", "d", "-y", "--", "/a", "-x [1]*.txt", "dir/*" }));
    std::vector<ArchiveItem> names = { { "-x y", false }, { "dir", true } };
    ArchiverCommand zip = AddCommand(
        Find(ArchiveKind::kZip, ArchiverJob::kAdd, "zip"), "/a", names, "/l", "/src", "", true);
    EXPECT_EQ(zip.argv, (Args { "zip", "-rm", "-nw", "/a", "--", "-x y", "dir" }));
    EXPECT_EQ(zip.workingDirectory, "/src");
    EXPECT_EQ(AddCommand(Find(ArchiveKind::kArj, ArchiverJob::kAdd, "arj"), "/a", names, "/l",
                  "/src", "", false)
                  .argv,
        (Args { "arj", "a", "-r", "-y", "/a", "--", "-x y", "dir/*" }));
    // rar reads the names from the list file, so argv carries only "@/l", and the into directory
    // travels as "-ap".
    EXPECT_EQ(AddCommand(Find(ArchiveKind::kRar, ArchiverJob::kAdd, "rar"), "/a", names, "/l",
                  "/src", "in/sub", false)
                  .argv,
        (Args { "rar", "a", "-r", "-apin/sub", "/a", "@/l" }));
}

// ACE offers a program for extracting but none for adding or deleting.
TEST(ArchiverTest, AceArchivesCanOnlyBeExtracted)
{
    EXPECT_FALSE(ArchiverPrograms(ArchiveKind::kAce, ArchiverJob::kExtract).empty());
    EXPECT_TRUE(ArchiverPrograms(ArchiveKind::kAce, ArchiverJob::kAdd).empty());
    EXPECT_TRUE(ArchiverPrograms(ArchiveKind::kAce, ArchiverJob::kDelete).empty());
}

} // namespace
