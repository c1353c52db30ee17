// The module operations through a panel's side: which module does the
// work, the ways entries travel into the partner's module, and what the
// side hears. A module that is not local keeps its files in memory;
// local sides are real directories that module 0 works on.
#include "fsmodule/FsModule.h"
#include "kit/TempDir.h"
#include "panels/PanelOperations.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the whole file into one string.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Joins the names with commas, as the call log records them.
std::string Names(const FileEntry* entries, int count)
{
    std::string names;
    for (int i = 0; i < count; ++i)
        names += (i > 0 ? "," : "") + std::string(entries[i].name);
    return names;
}

// A module that is not local: files by name, every call logged.
struct MemoryModule {
    // Contents keyed by bare name; puts key each file by the file-name part of the full path they
    // receive.
    std::map<std::string, std::string> files;
    // One line per module call, compared whole by the tests.
    std::vector<std::string> calls;
    // Makes VPutFiles return -1 before taking anything.
    bool failPut = false;

    // The instance pointer is the module itself, as FakeSide(MemoryModule&) passes it.
    static MemoryModule& Of(VInstance self) { return *static_cast<MemoryModule*>(self); }

    PluginRecord Record()
    {
        // Value-initialized, so any entry not set here stays null; the lambdas capture nothing, so
        // they convert to the entry function pointers.
        PluginRecord record {};
        record.VGetFiles = [](VInstance self, FileEntry* entries, int count, const char* to,
                               uint32_t flags, uint64_t total) {
            MemoryModule& module = Of(self);
            module.calls.push_back("get " + Names(entries, count) + " " + std::to_string(flags)
                + " " + std::to_string(total));
            for (int i = 0; i < count; ++i) {
                // Each entry is written under its name into `to`; a name the module lacks is
                // written empty, since operator[] inserts it.
                std::ofstream(std::string(to) + "/" + entries[i].name)
                    << module.files[entries[i].name];
                // A move erases the source only after writing it out.
                if (flags & kOpMove)
                    module.files.erase(entries[i].name);
            }
            return 0;
        };
        record.VPutFiles
            = [](VInstance self, FileEntry* entries, int count, uint32_t flags, uint64_t) {
                  MemoryModule& module = Of(self);
                  module.calls.push_back("put " + std::to_string(flags));
                  if (module.failPut)
                      return -1;
                  for (int i = 0; i < count; ++i) {
                      // Puts receive full paths, as the local route and PutCopies pass them; a
                      // move removes the file on disk, which is what empties the temporary
                      // directory.
                      module.files[fs::path(entries[i].name).filename()] = Read(entries[i].name);
                      if (flags & kOpMove)
                          fs::remove(entries[i].name);
                  }
                  return 0;
              };
        record.VDeleteFiles = [](VInstance self, FileEntry* entries, int count, uint32_t flags) {
            MemoryModule& module = Of(self);
            module.calls.push_back("delete " + Names(entries, count) + " " + std::to_string(flags));
            for (int i = 0; i < count; ++i)
                module.files.erase(entries[i].name);
            return 0;
        };
        record.VCreateDirectory = [](VInstance self, const char* name, uint32_t) {
            Of(self).calls.push_back(std::string("mkdir ") + name);
            // Any name containing "fail" is refused, giving the -1 case.
            return std::string(name).find("fail") == std::string::npos ? 0 : -1;
        };
        return record;
    }
};

class FakeSide final : public PanelOperations::Side {
public:
    // A side over the memory module.
    explicit FakeSide(MemoryModule& module)
        : FakeSide(module.Record(), &module)
    { }
    // Given an empty record, this makes a non-local side whose module has no entries.
    FakeSide(const PluginRecord& record, VInstance instance)
        : m_module(record)
        , m_instance(instance)
    { }
    // A local directory; module 0 does the work through a private instance.
    explicit FakeSide(std::string directory)
        : m_directory(std::move(directory))
        , m_local(true)
    { }

    const PluginRecord& Module() const override { return m_module; }
    VInstance Instance() const override { return m_instance; }
    std::string Directory() const override { return m_directory; }
    bool IsLocal() const override { return m_local; }
    // The null panel is what module 0's private instances receive.
    VFilePanel* Panel() const override { return nullptr; }
    void Writing() override { ++writings; }
    void MadeDirectory(const std::string& name) override { made.push_back(name); }
    void Ended() override { ++ended; }

    // Counters the tests read: how often the side heard Writing and Ended.
    int writings = 0;
    int ended = 0;
    std::vector<std::string> made;

private:
    // Left empty for a local side, with a null instance, so Run finds no entry and falls to module
    // 0.
    PluginRecord m_module {};
    VInstance m_instance = nullptr;
    std::string m_directory;
    bool m_local = false;
};

class PanelOperationsTest : public testing::Test {
protected:
    // Each test starts with the file-system module registered, the plugins loaded, and fresh empty
    // left and right directories.
    void SetUp() override
    {
        FsModuleRegister();
        ASSERT_EQ(PluginsLoad("/nonexistent", 1), 0);
        ASSERT_FALSE(m_temp.Path().empty());
        for (const char* directory : { "left", "right" })
            fs::create_directory(Path(directory));
    }
    void TearDown() override { PluginsFree(); }

    std::string Path(const std::string& name) const { return m_temp.Path() + "/" + name; }

    // A batch of the named entries, files of three bytes each.
    PanelOperations::Batch Batch(std::vector<std::string>& names)
    {
        // The names are taken by reference because each entry points into its string's data, which
        // must outlive the batch.
        PanelOperations::Batch batch;
        for (std::string& name : names) {
            FileEntry entry {};
            entry.size = sizeof(FileEntry);
            entry.name = name.data();
            entry.SetFileSize(3);
            batch.entries.push_back(entry);
        }
        // Two names give 6, the total that a get logs.
        batch.totalBytes = 3 * names.size();
        return batch;
    }

    testkit::TempDir m_temp { "panel-operations" };
};

TEST_F(PanelOperationsTest, ALocalDirectoryPutsIntoTheModuleByFullPath)
{
    // Runs once as a copy and once as a move.
    for (uint32_t flags : { 0u, static_cast<uint32_t>(kOpMove) }) {
        SCOPED_TRACE(flags);
        std::ofstream(Path("left/a.txt")) << "aaa";
        MemoryModule archive;
        FakeSide local(Path("left"));
        FakeSide module(archive);
        PanelOperations partner(module);
        std::vector<std::string> names = { "a.txt" };
        // The source side is local, so CopyInto takes the put route with full paths.
        PanelOperations(local).CopyInto(partner, Batch(names), flags);
        EXPECT_EQ(archive.calls, (std::vector<std::string> { "put " + std::to_string(flags) }));
        EXPECT_EQ(archive.files["a.txt"], "aaa");
        // The memory put removes the source file only when moving.
        EXPECT_EQ(fs::exists(Path("left/a.txt")), flags == 0);
        EXPECT_EQ(module.writings, 1);
        EXPECT_EQ(module.ended, 1);
        EXPECT_EQ(local.ended, 0) << "nothing ran through the source";
    }
}

TEST_F(PanelOperationsTest, AModuleGetsIntoALocalPartnersDirectory)
{
    MemoryModule archive;
    archive.files = { { "a.txt", "aaa" }, { "b.txt", "bbb" } };
    FakeSide module(archive);
    FakeSide local(Path("right"));
    PanelOperations partner(local);
    std::vector<std::string> names = { "b.txt", "a.txt" };
    // A non-local source into a local partner is a single get, with the move flag and the order b,
    // a reaching the module as given.
    PanelOperations(module).CopyInto(partner, Batch(names), kOpMove);
    EXPECT_EQ(archive.calls,
        (std::vector<std::string> { "get b.txt,a.txt " + std::to_string(kOpMove) + " 6" }));
    EXPECT_EQ(Read(Path("right/a.txt")), "aaa");
    EXPECT_EQ(Read(Path("right/b.txt")), "bbb");
    // Get tells no Writing, yet Ended still follows it.
    EXPECT_EQ(module.writings, 0) << "a get writes nothing into the module";
    EXPECT_EQ(module.ended, 1);
}

// Between two modules the entries travel through a temporary directory;
// a move deletes the originals last, and only when the partner took every
// copy.
TEST_F(PanelOperationsTest, BetweenModulesACopyGoesThroughATemporaryDirectory)
{
    struct Case {
        const char* what;
        uint32_t flags;
        bool failPut;
        std::vector<std::string> sourceCalls;
        bool originalsKept;
        bool partnerHasCopies;
    };
    const std::string move = std::to_string(kOpMove);
    const std::string quietDelete
        = std::to_string(kOpQuiet | kOpDeleteNonEmpty | kOpDeleteReadOnly);
    // The get logs flags 0 even for a move, because kOpMove is stripped; only a successful move
    // logs the delete with the quiet flags.
    const Case cases[] = {
        { "copy", 0, false, { "get a.txt,b.txt 0 6" }, true, true },
        { "move", kOpMove, false, { "get a.txt,b.txt 0 6", "delete a.txt,b.txt " + quietDelete },
            false, true },
        { "move the partner refuses", kOpMove, true, { "get a.txt,b.txt 0 6" }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryModule source;
        source.files = { { "a.txt", "aaa" }, { "b.txt", "bbb" }, { "c.txt", "ccc" } };
        MemoryModule target;
        // A refusing partner still logs its put but leaves the copies in the temporary directory,
        // so PutCopies fails and nothing is deleted.
        target.failPut = c.failPut;
        FakeSide from(source);
        FakeSide to(target);
        PanelOperations partner(to);
        std::vector<std::string> names = { "a.txt", "b.txt" };
        PanelOperations(from).CopyInto(partner, Batch(names), c.flags);
        EXPECT_EQ(source.calls, c.sourceCalls);
        EXPECT_EQ(target.calls, (std::vector<std::string> { "put " + move }))
            << "the partner moves the temporary copies in";
        EXPECT_EQ(source.files.count("a.txt") == 1, c.originalsKept);
        EXPECT_EQ(source.files.count("c.txt"), 1u) << "only the chosen entries";
        EXPECT_EQ(target.files.count("b.txt") == 1, c.partnerHasCopies);
        if (c.partnerHasCopies) {
            EXPECT_EQ(target.files["b.txt"], "bbb");
        }
    }
}

TEST_F(PanelOperationsTest, AnEmptyBatchDoesNothing)
{
    MemoryModule source;
    MemoryModule target;
    FakeSide from(source);
    FakeSide to(target);
    PanelOperations partner(to);
    // An empty batch stops CopyInto before any call and makes GetBatch return -1.
    PanelOperations(from).CopyInto(partner, {}, kOpMove);
    EXPECT_EQ(PanelOperations(from).GetBatch({}, "/tmp", 0), -1);
    EXPECT_TRUE(source.calls.empty());
    EXPECT_TRUE(target.calls.empty());
    // Nothing ran, so neither side heard Ended.
    EXPECT_EQ(from.ended + to.ended, 0);
}

TEST_F(PanelOperationsTest, MakingADirectoryNamesTheEntryItShowsAs)
{
    struct Case {
        const char* name;
        int result;
        std::vector<std::string> made;
    };
    // A nested relative path reports only its first component; an absolute path and a failed make
    // report none.
    const Case cases[] = {
        { "new", 0, { "new" } },
        { "outer/inner/deepest", 0, { "outer" } },
        { "/elsewhere/new", 0, {} },
        { "fail", -1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryModule archive;
        FakeSide module(archive);
        EXPECT_EQ(PanelOperations(module).MakeDirectory(c.name, 0), c.result);
        EXPECT_EQ(archive.calls, (std::vector<std::string> { std::string("mkdir ") + c.name }));
        EXPECT_EQ(module.made, c.made);
        // Writing is heard before the module call, so even the failed make counts one.
        EXPECT_EQ(module.writings, 1);
        EXPECT_EQ(module.ended, 1) << "the panels are read again after a failure too";
    }
}

// A local directory whose module lacks an operation has module 0 do it;
// any other module without it cannot.
TEST_F(PanelOperationsTest, AnOperationTheModuleLacksFallsToModuleZeroOnlyWhenLocal)
{
    FakeSide local(Path("left"));
    // The local side's record is empty, so module 0 makes a real directory.
    EXPECT_EQ(PanelOperations(local).MakeDirectory("made", 0), 0);
    EXPECT_TRUE(fs::is_directory(Path("left/made")));
    EXPECT_EQ(local.made, (std::vector<std::string> { "made" }));
    std::vector<std::string> names = { "made" };
    PanelOperations::Batch batch = Batch(names);
    // The bare name "made" is deleted from the left directory, where module 0's instance works.
    EXPECT_EQ(PanelOperations(local).Delete(batch.entries.data(), 1, kOpQuiet), 0);
    EXPECT_FALSE(fs::exists(Path("left/made")));
    EXPECT_EQ(local.writings, 2);
    EXPECT_EQ(local.ended, 2);

    MemoryModule bare;
    // A non-local side with an instance but no entries has no fallback.
    FakeSide missing(PluginRecord {}, &bare);
    EXPECT_EQ(PanelOperations(missing).MakeDirectory("x", 0), -1);
    EXPECT_EQ(PanelOperations(missing).Delete(batch.entries.data(), 1, 0), -1);
    EXPECT_EQ(missing.writings + missing.ended, 0) << "nothing ran, nothing to read again";
}

TEST(PanelOperationsPath, JoinsWithExactlyOneSlash)
{
    struct Case {
        const char* directory;
        const char* name;
        const char* path;
    };
    // The root already ends with a slash and gains none, while an empty directory still gains one.
    const Case cases[] = {
        { "/home/user", "a.txt", "/home/user/a.txt" },
        { "/home/user/", "a.txt", "/home/user/a.txt" },
        { "/", "etc", "/etc" },
        { "", "a.txt", "/a.txt" },
        { "/tmp", "with space", "/tmp/with space" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelOperations::PathIn(c.directory, c.name), c.path) << c.directory;
}

} // namespace
