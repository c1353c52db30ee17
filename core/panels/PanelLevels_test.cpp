// The stack of levels: suspended modules come back in order, temporary
// copies are put back when something was written and removed when their
// level is left, and nothing that is not a copy is ever removed.
#include "fsmodule/FsModule.h"
#include "kit/TempDir.h"
#include "panels/PanelLevels.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Module instances that log when they are closed, and copy files out by
// writing "copied" under the entry's name.
struct Closes {
    // The ids of closed instances in the order VClosePlugin ran; every FakeInstance of a test
    // appends here through its pointer.
    std::vector<int> order;
};
// The VInstance the fake callbacks cast back; failCopy makes VGetFiles fail, and writeNothing
// makes it succeed without writing.
struct FakeInstance {
    int id;
    Closes* closes;
    bool failCopy = false;
    bool writeNothing = false;
};

// Only two callbacks are set and every other field stays zero; the lambdas capture nothing, so
// they convert to the record's function pointers.
PluginRecord FakeModule()
{
    PluginRecord record {};
    record.VClosePlugin = [](VInstance self) {
        auto* instance = static_cast<FakeInstance*>(self);
        instance->closes->order.push_back(instance->id);
        return 0;
    };
    // Writes one file per entry under destination, named after the entry; the last two arguments
    // are ignored.
    record.VGetFiles = [](VInstance self, FileEntry* entries, int count, const char* destination,
                           uint32_t, uint64_t) {
        auto* instance = static_cast<FakeInstance*>(self);
        if (instance->failCopy)
            return -1;
        if (!instance->writeNothing) {
            for (int i = 0; i < count; ++i)
                std::ofstream(std::string(destination) + "/" + entries[i].name) << "copied";
        }
        return 0;
    };
    return record;
}

// The name is taken by reference because entry.name points into that string's buffer, which must
// outlive the entry.
FileEntry Entry(std::string& name)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.name = name.data();
    return entry;
}

class PanelLevelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Module 0 removes the copies.
        FsModuleRegister();
        // SetUp stops at a failed assertion and the test body does not run, so every test starts
        // with the modules loaded.
        ASSERT_EQ(PluginsLoad("/nonexistent", 1), 0);
        // Every Copy path is built on this directory.
        ASSERT_FALSE(m_temp.Path().empty());
    }
    void TearDown() override { PluginsFree(); }

    // A file in a directory of its own, as CopyOut leaves a copy.
    std::string Copy(const std::string& directory)
    {
        // Each copy gets a directory of its own, so the tests can check that removing a copy
        // removes its directory too.
        fs::create_directory(m_temp.Path() + "/" + directory);
        std::string path = m_temp.Path() + "/" + directory + "/file.arc";
        std::ofstream(path) << "data";
        return path;
    }
    PanelLevels::Level Level(FakeInstance& instance, std::string copy = "")
    {
        // moduleIndex is the id and cursorName is "row" plus the id; an empty copy makes a level
        // with no temporary copy.
        return { FakeModule(), &instance, instance.id, "row" + std::to_string(instance.id),
            std::move(copy) };
    }

    testkit::TempDir m_temp { "panel-levels" };
    Closes closes;
};

TEST_F(PanelLevelsTest, LevelsComeBackInTheOrderTheyWereSuspended)
{
    FakeInstance base { 0, &closes };
    FakeInstance archive { 1, &closes };
    PanelLevels levels;
    EXPECT_TRUE(levels.Empty());
    levels.Push(Level(base));
    levels.Push(Level(archive, Copy("a")));
    EXPECT_EQ(levels.Depth(), 2);
    // Pop gives back the level pushed last, with every field as it was pushed.
    PanelLevels::Level top = levels.Pop();
    EXPECT_EQ(top.instance, &archive);
    EXPECT_EQ(top.moduleIndex, 1);
    EXPECT_EQ(top.cursorName, "row1");
    EXPECT_EQ(top.temporaryCopy, m_temp.Path() + "/a/file.arc");
    EXPECT_EQ(levels.Pop().instance, &base);
    EXPECT_TRUE(levels.Empty());
    EXPECT_TRUE(closes.order.empty()) << "popping closes nothing: the panel shows the level again";
}

TEST_F(PanelLevelsTest, LeavingACopyPutsItBackWhenWrittenAndRemovesIt)
{
    // written decides whether MarkWritten runs; putBackWorks is what the callback returns; the
    // last two fields are the expected outcome.
    struct Case {
        const char* what;
        bool written;
        bool putBackWorks;
        bool putBackCalled;
        bool copyKept;
    };
    // clang-format off
    const Case cases[] = {
        { "nothing written",       false, true,  false, false },
        { "written, put back",     true,  true,  true,  false },
        { "written, put back failed", true, false, true, true },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeInstance base { 0, &closes };
        PanelLevels levels;
        levels.Push(Level(base));
        // This comes after Push because pushing the first level clears the flag.
        if (c.written)
            levels.MarkWritten();
        std::string copy = Copy("copy");
        bool called = false;
        // The callback is called only when something was written; when it returns false, the copy
        // and its directory stay.
        levels.LeaveCopy(copy, [&](const std::string& path) {
            called = true;
            EXPECT_EQ(path, copy);
            return c.putBackWorks;
        });
        EXPECT_EQ(called, c.putBackCalled);
        EXPECT_EQ(fs::exists(copy), c.copyKept);
        EXPECT_EQ(fs::exists(m_temp.Path() + "/copy"), c.copyKept) << "the copy's directory";
        // Removed so that the next case's Copy("copy") starts from no directory.
        fs::remove_all(m_temp.Path() + "/copy");
    }
}

// A level opened from a file of the local file system (a module that
// shows local directories may offer one at any depth) has no copy: that
// file and its directory are the user's.
TEST_F(PanelLevelsTest, ALevelOpenedFromALocalFileLeavesItAlone)
{
    // Made like a copy but never given to a level as one.
    std::string local = Copy("mine");
    FakeInstance base { 0, &closes };
    FakeInstance localModule { 1, &closes };
    PanelLevels levels;
    levels.Push(Level(base));
    // This level has an empty temporaryCopy, so the Pop below passes "" to LeaveCopy.
    levels.Push(Level(localModule));
    levels.MarkWritten();
    bool called = false;
    // The assignment yields true, so the callback would also report a successful put-back.
    levels.LeaveCopy(levels.Pop().temporaryCopy, [&](const std::string&) { return called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(fs::exists(local));
}

TEST_F(PanelLevelsTest, WrittenStartsAfreshWithTheFirstLevel)
{
    FakeInstance base { 0, &closes };
    FakeInstance archive { 1, &closes };
    PanelLevels levels;
    // The flag is set on an empty stack, then cleared by the first Push.
    levels.MarkWritten();
    levels.Push(Level(base));
    EXPECT_FALSE(levels.Written()) << "what was written at the base level is not the copy's";
    levels.MarkWritten();
    levels.Push(Level(archive));
    EXPECT_TRUE(levels.Written()) << "entering a deeper level keeps it";
}

TEST_F(PanelLevelsTest, ClosingAllClosesTopDownAndRemovesUnwrittenCopies)
{
    for (bool written : { false, true }) {
        SCOPED_TRACE(written ? "written" : "nothing written");
        closes.order.clear();
        FakeInstance base { 0, &closes };
        FakeInstance archive { 1, &closes };
        FakeInstance inner { 2, &closes };
        std::string first = Copy("first");
        std::string second = Copy("second");
        {
            // The block ends levels' lifetime, and its destructor closes every level and handles
            // the copies.
            PanelLevels levels;
            levels.Push(Level(base));
            levels.Push(Level(archive, first));
            levels.Push(Level(inner, second));
            if (written)
                levels.MarkWritten();
        }
        // The top level is closed first, and the base last.
        EXPECT_EQ(closes.order, (std::vector<int> { 2, 1, 0 }));
        EXPECT_EQ(fs::exists(first), written) << "changes nothing can put back stay";
        EXPECT_EQ(fs::exists(second), written);
        // Cleaned up so that the next pass's copies are made anew.
        fs::remove_all(m_temp.Path() + "/first");
        fs::remove_all(m_temp.Path() + "/second");
    }
}

TEST_F(PanelLevelsTest, CopyOutMakesAPrivateDirectoryOrNothing)
{
    struct Case {
        const char* what;
        bool failCopy;
        bool writeNothing;
        bool made;
    };
    // clang-format off
    const Case cases[] = {
        { "copied",                   false, false, true },
        { "the module failed",        true,  false, false },
        { "success without the file", false, true,  false },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // failCopy and writeNothing follow id and closes in aggregate order.
        FakeInstance instance { 0, &closes, c.failCopy, c.writeNothing };
        std::string name = "inner.zip";
        std::string copy = PanelLevels::CopyOut(FakeModule(), &instance, Entry(name), 0);
        EXPECT_EQ(!copy.empty(), c.made);
        if (copy.empty())
            continue;
        // The copy keeps the entry's name inside a new directory.
        EXPECT_EQ(fs::path(copy).filename(), "inner.zip");
        std::string directory = fs::path(copy).parent_path();
        struct stat info { };
        ASSERT_EQ(stat(directory.c_str(), &info), 0);
        // Only the owner may read, write or enter the directory.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // Removing the copy takes its directory with it.
        PanelLevels::RemoveCopy(copy);
        EXPECT_FALSE(fs::exists(directory));
    }
    // Every callback is null and the instance is null.
    PluginRecord none {};
    std::string name = "x";
    EXPECT_EQ(PanelLevels::CopyOut(none, nullptr, Entry(name), 0), "")
        << "a module that copies nothing";
}

} // namespace
