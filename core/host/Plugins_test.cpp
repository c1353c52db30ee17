// The module registry with small plug-ins built for the tests, copied into a
// Plugins tree of each test's own, and a stand-in for module 0.
#include "host/Plugins.h"
#include "kit/Paths.h"
#include "kit/TempDir.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Module 0 for these tests: it refuses when told to and counts its calls.
struct InternalModule {
    // What InternalInitialize returns; a nonzero value makes PluginsLoad fail.
    int result = 0;
    std::string name;
    int index = -1;
    KeHandle library = -1;
    int terminations = 0;
} g_internal;

int InternalInitialize(const PluginInitRecord* record, int)
{
    g_internal.name = record->name;
    g_internal.index = record->moduleIndex;
    g_internal.library = record->library;
    return g_internal.result;
}

void InternalTerminate(int)
{
    ++g_internal.terminations;
    // Appends module 0's mark to a variable that SetUp creates empty; PluginsFree terminates the
    // last module first, so this mark ends the string the free test checks.
    setenv(
        "VANTOR_TEST_TERMINATED", (std::string(getenv("VANTOR_TEST_TERMINATED")) + "0").c_str(), 1);
}

// Standard output while it lives, kept in a file.
class CapturedOutput {
public:
    // Points descriptor 1 at a temporary file and keeps a duplicate of the real one to restore;
    // flushing first keeps earlier text out of the file.
    CapturedOutput()
    {
        fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        FILE* file = tmpfile();
        // The duplicate keeps the file open after the FILE is closed.
        m_file = dup(fileno(file));
        fclose(file);
        dup2(m_file, STDOUT_FILENO);
    }
    // Restores standard output even when Take was never called.
    ~CapturedOutput() { Take(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string Take()
    {
        // A second call only returns the text already read.
        if (m_saved < 0)
            return m_text;
        fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
        char buffer[4096];
        ssize_t size;
        // Writes through descriptor 1 moved the shared offset to the end, so reading starts again
        // from the beginning.
        lseek(m_file, 0, SEEK_SET);
        while ((size = read(m_file, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, static_cast<size_t>(size));
        close(m_file);
        return m_text;
    }

private:
    int m_saved = -1;
    int m_file = -1;
    std::string m_text;
};

// A Plugins tree of the test's own; every module is freed at the end.
class PluginsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_internal = InternalModule {};
        // Static, because the registry keeps the pointer beyond this call.
        static PluginRecord record = [] {
            PluginRecord internal {};
            internal.VInitialize = InternalInitialize;
            internal.VTerminate = InternalTerminate;
            return internal;
        }();
        PluginsRegisterInternal(&record);
        // InternalTerminate builds a string from this variable, so it has to exist and start
        // empty.
        setenv("VANTOR_TEST_TERMINATED", "", 1);
        // Cleared so a value left by an earlier test cannot satisfy a later check.
        unsetenv("VANTOR_TEST_REFUSED_INDEX");
        m_temp = std::make_unique<testkit::TempDir>("plugins-test");
        ASSERT_FALSE(m_temp->Path().empty());
        m_dir = m_temp->Path();
    }
    void TearDown() override
    {
        // Empties the table, so the next test's first load starts module 0 again.
        PluginsFree();
        m_temp.reset();
    }

    // Copies a built stand-in to `relative` in the tree (a copy is a file of
    // its own, which the loader does not take for one loaded before).
    std::string Install(const char* built, const std::string& relative)
    {
        std::string path = m_dir + "/" + relative;
        // Creates any missing directories of `relative`, such as sub/ in sub/refuse.so.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(testkit::BuildPath(built), path);
        return path;
    }

    // Loads and returns what was printed.
    std::string Load(int quiet = 0, int* result = nullptr, const std::string& sub = "")
    {
        CapturedOutput output;
        int loaded = PluginsLoad((m_dir + sub).c_str(), quiet);
        if (result != nullptr)
            *result = loaded;
        return output.Take();
    }

    static int ModuleCount()
    {
        PluginRecord record;
        int count = 0;
        // PluginGet fails at the first index past the table, so this counts its rows.
        while (PluginGet(count, &record) == 0)
            ++count;
        return count;
    }

    template<typename Fn> static Fn Export(int module, const char* name)
    {
        PluginRecord record {};
        PluginGet(module, &record);
        return reinterpret_cast<Fn>(KeGetFn(record.library, name));
    }

    static int IndexSeenBy(int module) { return Export<int (*)()>(module, "TestModuleIndex")(); }

    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_dir;
};

TEST_F(PluginsTest, PrintsALineForEveryLibraryTried)
{
    std::string accept = Install(HOST_MODULE_Accept, "accept.so");
    std::string refuse = Install(HOST_MODULE_Refuse, "sub/refuse.so");
    std::string junk = m_dir + "/junk.so";
    std::ofstream(junk) << "not a library";
    int result = -1;
    std::string output = Load(0, &result);
    EXPECT_EQ(result, 0);
    // rfind from position 0 matches only at the start: module 0's line comes before any library's.
    EXPECT_EQ(output.rfind(" * Initializing internal modules: [FS] ok\n", 0), 0u) << output;
    // Searched rather than compared in order, since the listing order decides which library is
    // tried first.
    for (std::string line : { " * Loading plugin " + accept + ": ok\n",
             " * Loading plugin " + refuse + ": Initialisation error 5. Loading canceled.\n",
             " * Loading plugin " + junk + ": Can't load module!\n" })
        EXPECT_NE(output.find(line), std::string::npos) << line << "in\n" << output;
    // Four lines: module 0 and three libraries, the refusing and unloadable ones included; the
    // table keeps only module 0 and accept.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 4) << output;
    EXPECT_EQ(ModuleCount(), 2);
}

TEST_F(PluginsTest, RefusedIndexGoesToTheNextLibrary)
{
    Install(HOST_MODULE_Refuse, "first/refuse.so");
    std::string accept = Install(HOST_MODULE_Accept, "second/accept.so");
    Load(0, nullptr, "/first");
    // The refused library was offered index 1, the table's size at that moment.
    EXPECT_STREQ(getenv("VANTOR_TEST_REFUSED_INDEX"), "1");
    EXPECT_EQ(ModuleCount(), 1);
    Load(0, nullptr, "/second");
    ASSERT_EQ(ModuleCount(), 2);
    // Nothing was added for the refusal, so the next library is offered the same index 1.
    EXPECT_EQ(IndexSeenBy(1), 1);
    // The initialize record names the library by its full path.
    EXPECT_EQ(Export<const char* (*)()>(1, "TestModuleName")(), accept);
    PluginRecord record {};
    PluginGet(1, &record);
    EXPECT_EQ(Export<KeHandle (*)()>(1, "TestModuleLibrary")(), record.library);
    EXPECT_EQ(
        Export<int (*)()>(1, "TestModuleRecordSize")(), static_cast<int>(sizeof(PluginInitRecord)));
}

TEST_F(PluginsTest, EntryPointsAreBoundByName)
{
    Install(HOST_MODULE_Accept, "accept.so");
    Load();
    PluginRecord record {};
    ASSERT_EQ(PluginGet(1, &record), 0);
    EXPECT_NE(record.VInitialize, nullptr);
    EXPECT_NE(record.VTerminate, nullptr);
    EXPECT_NE(record.VOpenFile, nullptr);
    ASSERT_NE(record.VGetTitle, nullptr);
    EXPECT_STREQ(record.VGetTitle(nullptr), "accept");
    // These stay null: a field is set only from an export of its own name.
    EXPECT_EQ(record.VOpenPlugin, nullptr);
    EXPECT_EQ(record.VFindFiles, nullptr);
    EXPECT_EQ(record.VCreateCommandsMenu, nullptr);
}

TEST_F(PluginsTest, ModuleExportingNothingIsStillAModule)
{
    Install(HOST_MODULE_Bare, "bare.so");
    Install(HOST_MODULE_Accept, "z/accept.so");
    Load();
    ASSERT_EQ(ModuleCount(), 3);
    for (int module = 1; module < 3; ++module) {
        PluginRecord record {};
        PluginGet(module, &record);
        // Skips the accept module; the bare one exports no VInitialize and is kept anyway, since a
        // missing initializer counts as success.
        if (record.VInitialize != nullptr)
            continue;
        PluginRecord empty {};
        empty.library = record.library;
        EXPECT_NE(record.library, 0);
        EXPECT_EQ(memcmp(&record, &empty, sizeof record), 0) << "it offers nothing";
    }
}

TEST_F(PluginsTest, TwoCopiesInDifferentDirectoriesAreTwoModules)
{
    Install(HOST_MODULE_Accept, "one/accept.so");
    Install(HOST_MODULE_Accept, "two/accept.so");
    Load();
    ASSERT_EQ(ModuleCount(), 3);
    PluginRecord first {}, second {};
    PluginGet(1, &first);
    PluginGet(2, &second);
    // Each copy is loaded separately, so each gets a handle and an index of its own.
    EXPECT_NE(first.library, second.library);
    EXPECT_EQ(IndexSeenBy(1), 1);
    EXPECT_EQ(IndexSeenBy(2), 2);
}

TEST_F(PluginsTest, HiddenEntriesAreNeverTriedAndSoAnywhereInTheNameIs)
{
    // The scan filter leaves out hidden entries, so neither this file nor anything in the hidden
    // directory is tried.
    Install(HOST_MODULE_Accept, ".hidden.so");
    Install(HOST_MODULE_Accept, ".hidden-dir/inside.so");
    std::string bak = Install(HOST_MODULE_Accept, "tool.so.bak");
    // Matched because the name is upper-cased before searching for .SO anywhere in it; readme.txt
    // has no .SO and is never tried.
    std::string upper = Install(HOST_MODULE_Accept, "UPPER.SO");
    Install(HOST_MODULE_Accept, "readme.txt");
    std::string output = Load();
    EXPECT_EQ(output.find("hidden"), std::string::npos) << output;
    EXPECT_EQ(output.find("readme"), std::string::npos) << output;
    EXPECT_NE(output.find(" * Loading plugin " + bak + ": ok\n"), std::string::npos) << output;
    EXPECT_NE(output.find(" * Loading plugin " + upper + ": ok\n"), std::string::npos) << output;
    EXPECT_EQ(ModuleCount(), 3);
}

TEST_F(PluginsTest, PathsLongerThan511BytesAreSkipped)
{
    // The "c" directory's path is at least 553 bytes, past 511, so the scan never enters it and
    // prints no Loading line.
    std::string deep = std::string(200, 'a') + "/" + std::string(200, 'b') + "/"
        + std::string(150, 'c') + "/accept.so";
    Install(HOST_MODULE_Accept, deep);
    std::string output = Load();
    EXPECT_EQ(output.find("Loading"), std::string::npos) << output;
    EXPECT_EQ(ModuleCount(), 1);
}

TEST_F(PluginsTest, QuietPrintsNothing)
{
    Install(HOST_MODULE_Accept, "accept.so");
    Install(HOST_MODULE_Refuse, "refuse.so");
    std::ofstream(m_dir + "/junk.so") << "not a library";
    // Quiet suppresses every line, yet all three libraries are still tried: accept stays, refuse
    // and junk do not.
    EXPECT_EQ(Load(1), "");
    EXPECT_EQ(ModuleCount(), 2);
}

TEST_F(PluginsTest, ModuleZeroIsTheInternalModule)
{
    Load();
    EXPECT_EQ(g_internal.name, "INTERNAL");
    EXPECT_EQ(g_internal.index, 0);
    // Module 0 has no library: the registry passes 0 as its handle and stores 0 in its record.
    EXPECT_EQ(g_internal.library, 0);
    PluginRecord record {};
    ASSERT_EQ(PluginGet(0, &record), 0);
    EXPECT_EQ(record.VInitialize, &InternalInitialize);
    EXPECT_EQ(record.library, 0);
    // With the table no longer empty, a second load skips module 0 and the empty tree adds
    // nothing.
    Load();
    EXPECT_EQ(ModuleCount(), 1) << "module 0 starts once";
}

TEST_F(PluginsTest, ModuleZeroRefusingEndsTheLoad)
{
    g_internal.result = 7;
    Install(HOST_MODULE_Accept, "accept.so");
    int result = 0;
    std::string output = Load(0, &result);
    // Module 0 refusing returns before the scan, so accept.so is never tried.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(output,
        " * Initializing internal modules:  ! Internal module number 0 "
        "initialisation error 7!\n ! Terminating.\n");
    EXPECT_EQ(ModuleCount(), 0);
    // The table is still empty, so the next load tries module 0 again and fails the same way,
    // silently when quiet.
    EXPECT_EQ(Load(1, &result), "");
    EXPECT_EQ(result, -1);
}

TEST_F(PluginsTest, GetFailsOutsideTheTableAndLeavesTheRecord)
{
    Load();
    PluginRecord record;
    memset(&record, 0x5A, sizeof record);
    PluginRecord untouched = record;
    EXPECT_EQ(PluginGet(1, &record), -1);
    EXPECT_EQ(PluginGet(-1, &record), -1);
    EXPECT_EQ(memcmp(&record, &untouched, sizeof record), 0);
}

TEST_F(PluginsTest, FreeTerminatesTheLastFirstAndEmptiesTheTable)
{
    Install(HOST_MODULE_Accept, "a/accept.so");
    Install(HOST_MODULE_Accept, "b/accept.so");
    Load();
    EXPECT_EQ(PluginsFree(), 0);
    // Freed last to first: the two libraries' marks, then module 0's.
    EXPECT_STREQ(getenv("VANTOR_TEST_TERMINATED"), "2 1 0");
    EXPECT_EQ(g_internal.terminations, 1);
    EXPECT_EQ(ModuleCount(), 0);
    Load();
    // Freeing also allows a full reload: module 0 and both copies again.
    EXPECT_EQ(ModuleCount(), 3) << "loads again after being freed";
}

} // namespace
