// Shared by the controller's tests: a configuration store of its own in a
// temporary directory for each test.
#pragma once

#include "config/CfgCore.h"
#include "kit/TempDir.h"
#include "vantor/Cfg.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class ConfigTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<testkit::TempDir>("app-test");
        ASSERT_FALSE(m_temp->Path().empty());
        m_home = m_temp->Path();
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
    }

    void TearDown() override
    {
        CfgShutdown();
        while (CfgTakeNotice() != nullptr) { }
        m_temp.reset();
    }

    // Saves the store and reads it again from the file, as the next run would.
    void Reopen()
    {
        ASSERT_EQ(CfgShutdown(), 0);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
    }

    const std::string& Home() const { return m_home; }

private:
    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_home;
};

// A section held open for the length of a test step.
class OpenSection {
public:
    explicit OpenSection(const char* name)
        : m_handle(CfgOpen(name))
    { }
    ~OpenSection() { CfgClose(m_handle); }
    OpenSection(const OpenSection&) = delete;
    OpenSection& operator=(const OpenSection&) = delete;
    operator CfgHandle() const { return m_handle; }

private:
    CfgHandle m_handle;
};
