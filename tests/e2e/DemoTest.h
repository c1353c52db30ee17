// A test that drives uidemo in a pseudo-terminal, from its first screen on.
#pragma once

#include "TermSession.h"

#include <gtest/gtest.h>
#include <memory>

class DemoTest : public ::testing::Test {
protected:
    void Start(e2e::TermOptions options = {})
    {
        m_session = std::make_unique<e2e::TermSession>(options);
        ASSERT_TRUE(m_session->StartProgram(testkit::BuildPath(UIDEMO_PATH)));
        ASSERT_TRUE(m_session->WaitForText("Last: nothing yet"));
    }

    e2e::TermSession& S() { return *m_session; }

private:
    std::unique_ptr<e2e::TermSession> m_session;
};
