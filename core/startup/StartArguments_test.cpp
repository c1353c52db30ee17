// The command line: switches, help, errors, and the start directories as
// the shell would name them.
#include "kit/TempDir.h"
#include "startup/StartArguments.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Action = StartArguments::Action;

// ReadStartArguments skips argv[0], so a program name is put first. `words` is a by-value copy
// that outlives the call, so the char pointers into it stay valid. argv has no terminating null,
// and only argc bounds the loop.
StartArguments Read(std::vector<std::string> words)
{
    words.insert(words.begin(), "vantor");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return ReadStartArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(StartArgumentsTest, SwitchesAndDirectories)
{
    struct Case {
        std::vector<std::string> words;
        Action action;
        bool quiet;
        std::vector<std::string> directories;
    };
    // Each row gives the words and the expected action, quiet flag and directories read before any
    // early return. "a b c" keeps "a" and "b", and "a --help -x" keeps "a" because help returns
    // before "-x".
    const Case cases[] = {
        { {}, Action::Run, false, {} },
        { { "-q" }, Action::Run, true, {} },
        { { "/q", "-q" }, Action::Run, true, {} },
        { { "/tmp" }, Action::Run, false, { "/tmp" } },
        { { "-q", "a", "b" }, Action::Run, true, { "a", "b" } },
        { { "a", "-q" }, Action::Run, true, { "a" } },
        { { "-h" }, Action::Help, false, {} },
        { { "--help" }, Action::Help, false, {} },
        { { "-?" }, Action::Help, false, {} },
        { { "a", "--help", "-x" }, Action::Help, false, { "a" } },
        // After "--" every word is a directory, even one named like a switch.
        { { "--", "-q" }, Action::Run, false, { "-q" } },
        { { "-" }, Action::Run, false, { "-" } },
        { { "-Q" }, Action::Error, false, {} },
        { { "-qq" }, Action::Error, false, {} },
        { { "--version" }, Action::Error, false, {} },
        { { "a", "b", "c" }, Action::Error, false, { "a", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        StartArguments read = Read(c.words);
        EXPECT_EQ(read.action, c.action);
        EXPECT_EQ(read.quiet, c.quiet);
        EXPECT_EQ(read.directories, c.directories);
        // A problem text is set exactly for errors, and never for help or a run.
        EXPECT_EQ(read.problem.empty(), c.action != Action::Error);
    }
}

// Each error message must contain the offending word or name the limit of two.
TEST(StartArgumentsTest, ErrorsNameWhatIsWrong)
{
    EXPECT_NE(Read({ "-x" }).problem.find("-x"), std::string::npos);
    EXPECT_NE(Read({ "a", "b", "c" }).problem.find("two"), std::string::npos);
}

TEST(StartArgumentsTest, TheHelpListsEverySwitch)
{
    std::string help = StartHelp();
    for (const char* word : { "-q", "-h", "--help", "DIR", "DIR2" })
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

class StartDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        // The temporary directory is canonicalised so that expected paths carry no symbolic link
        // of their own and physical and logical names can be compared. A link to "real", a plain
        // file and a link to the missing "nowhere" give both the link cases and the refusal cases.
        m_root = fs::canonical(m_dir.Path()).string();
        fs::create_directories(m_root + "/real/inner");
        fs::create_directory_symlink(m_root + "/real", m_root + "/link");
        std::ofstream(m_root + "/file") << "x";
        fs::create_symlink(m_root + "/nowhere", m_root + "/dangling");
    }

    testkit::TempDir m_dir { "start-dirs" };
    std::string m_root;
};

TEST_F(StartDirectoryTest, NamesTheDirectoryAsTheShellDoes)
{
    struct Case {
        std::string given;
        std::string cwd;
        std::string expected;
    };
    // Each case is resolved lexically against cwd. The last case still takes the lexical route,
    // because an absolute `given` needs no cwd. The trailing slash in the next-to-last case is
    // dropped by normalisation.
    const Case cases[] = {
        { "real", m_root, m_root + "/real" },
        { "./real/inner/..", m_root, m_root + "/real" },
        // Through a link the link's path stays, and ".." leaves the link.
        { "link/inner", m_root, m_root + "/link/inner" },
        { "link/inner/..", m_root, m_root + "/link" },
        { "..", m_root + "/link", m_root },
        { m_root + "/link/", "/", m_root + "/link" },
        // Without a known current directory the kernel's reading decides.
        { m_root + "/real", "", m_root + "/real" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given + " from " + c.cwd);
        std::string problem;
        EXPECT_EQ(StartDirectory(c.given, c.cwd, problem), c.expected);
        EXPECT_EQ(problem, "");
    }
}

TEST_F(StartDirectoryTest, WhatIsNoDirectoryIsRefusedWithItsName)
{
    // "missing" and "dangling" fail stat, "file" fails the directory check, and "" takes the
    // empty-name branch. That message carries no name, so the name check is skipped for it.
    for (std::string given : { "missing", "file", "dangling", "" }) {
        SCOPED_TRACE(given);
        std::string problem;
        EXPECT_EQ(StartDirectory(given, m_root, problem), "");
        EXPECT_FALSE(problem.empty());
        if (!given.empty()) {
            EXPECT_NE(problem.find(given), std::string::npos) << problem;
        }
    }
}

TEST_F(StartDirectoryTest, TheCurrentDirectoryKeepsTheLinkItWasEnteredBy)
{
    std::string before = fs::current_path().string();
    const char* oldPwd = std::getenv("PWD");
    std::string savedPwd = oldPwd ? oldPwd : "";
    // Inside the link, getcwd names root/real, so every rejected $PWD yields that path.
    ASSERT_EQ(chdir((m_root + "/link").c_str()), 0);
    struct Case {
        std::optional<std::string> pwd;
        std::string expected;
    };
    // root/real is accepted because it is normalised and the same inode as ".". "/" is another
    // directory, root/link/../link is not normalised, and "link" is relative.
    const Case cases[] = {
        { m_root + "/link", m_root + "/link" },
        { m_root + "/real", m_root + "/real" },
        // A $PWD that is not this directory, or not a clean absolute
        // path, is not believed.
        { "/", m_root + "/real" },
        { m_root + "/link/../link", m_root + "/real" },
        { "link", m_root + "/real" },
        { std::nullopt, m_root + "/real" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pwd.value_or("no PWD"));
        if (c.pwd)
            setenv("PWD", c.pwd->c_str(), 1);
        else
            unsetenv("PWD");
        EXPECT_EQ(LogicalCurrentDirectory(), c.expected);
    }
    // The saved $PWD and working directory are restored so that later tests see the process as
    // before.
    setenv("PWD", savedPwd.c_str(), 1);
    ASSERT_EQ(chdir(before.c_str()), 0);
}

} // namespace
