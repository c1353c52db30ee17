// Shared by the configuration store's tests: a private configuration
// directory per test, file helpers, and running a step in a child process.
#pragma once

#include "config/CfgCore.h"
#include "kit/Files.h"
#include "kit/OtherUser.h"
#include "kit/TempDir.h"
#include "vantor/Cfg.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testkit::ReadWholeFile;
using testkit::RunInChild;
using testkit::WriteWholeFile;

inline std::vector<std::string> TakeNotices()
{
    std::vector<std::string> notices;
    while (const char* notice = CfgTakeNotice())
        notices.emplace_back(notice);
    return notices;
}

// Each test gets its own XDG_CONFIG_HOME and leaves the store closed.
class CfgTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<testkit::TempDir>("cfg-test");
        ASSERT_FALSE(m_temp->Path().empty());
        m_home = m_temp->Path();
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        TakeNotices();
    }

    void TearDown() override
    {
        CfgShutdown();
        TakeNotices();
        m_temp.reset();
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

    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_home;
};
