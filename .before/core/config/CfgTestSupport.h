// Shared by the configuration store's tests: a private configuration
// directory per test, file helpers, and running a step in a child process.
#pragma once

#include "vantor/Cfg.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::vector<std::string> TakeNotices()
{
    std::vector<std::string> notices;
    while (const char* notice = CfgTakeNotice())
        notices.emplace_back(notice);
    return notices;
}

// Runs `body` in a forked child and returns its exit code, or 128 plus the
// signal that ended it. The child leaves with _exit, past the test framework.
inline int RunInChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each test gets its own XDG_CONFIG_HOME and leaves the store closed.
class CfgTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantor-cfg-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        TakeNotices();
    }

    void TearDown() override
    {
        CfgShutdown();
        TakeNotices();
        std::filesystem::remove_all(m_home);
    }

    std::string Directory() const { return m_home + "/vantor"; }
    std::string FilePath() const { return Directory() + "/vantor.ini"; }

    // Names in the configuration directory other than the file and its lock.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
            std::string name = entry.path().filename();
            if (name != "vantor.ini" && name != "vantor.ini.lock")
                names.push_back(name);
        }
        return names;
    }

    // Puts a file in place before the store reads it.
    void Prepare(const std::string& text)
    {
        std::filesystem::create_directories(Directory());
        WriteWholeFile(FilePath(), text);
    }

    // Saves and reads everything back as a new run would.
    void Reload()
    {
        ASSERT_EQ(CfgShutdown(), 0);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
    }

    std::string m_home;
};
