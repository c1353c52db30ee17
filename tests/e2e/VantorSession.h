// The whole program in a terminal: a session that starts vantor in a
// directory of its own, waits for the command line, and quits it the way a
// user does. Shared by the end-to-end tests of the controller and panels.
#pragma once

#include "TermSession.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace e2e
{

class VantorSession
{
public:
    // The program starts in `work` under the session's home directory.
    explicit VantorSession(TermOptions options = {})
        : m_session(std::make_unique<TermSession>(options))
    {
        std::filesystem::create_directories(Work());
        m_session->SetCwd(Work());
    }

    TermSession& S() { return *m_session; }
    std::string Work() const { return m_session->HomeDir() + "/work"; }
    std::string Path(const std::string& name) const { return Work() + "/" + name; }
    void MakeDir(const std::string& name) { std::filesystem::create_directories(Path(name)); }
    void MakeFile(const std::string& name, const std::string& text = "")
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // Starts quietly and waits until the command line shows `dir` (the
    // working directory by default).
    ::testing::AssertionResult Start(const std::string& dir = "")
    {
        ::testing::AssertionResult started = m_session->Start({ "-q" });
        if (!started)
            return started;
        return WaitForPrompt(dir.empty() ? Work() : dir);
    }

    // The command line's row shows the directory and ">" at its start.
    ::testing::AssertionResult WaitForPrompt(const std::string& dir)
    {
        return m_session->WaitUntil([&] { return m_session->Row(PromptRow()).starts_with(dir + ">"); },
            "the command line showing " + dir + ">");
    }

    // The row above the key bar.
    int PromptRow() { return m_session->Rows() - 2; }

    // Types a line on the command line and runs it.
    void Run(const std::string& line)
    {
        m_session->Type(line);
        m_session->Press("Enter");
    }

    // F10 and the answer Yes; the program ends with 0.
    ::testing::AssertionResult Quit()
    {
        m_session->Press("F10");
        if (auto asked = m_session->WaitForText("Do you want to quit"); !asked)
            return asked;
        m_session->Press("Enter");
        if (auto ended = m_session->WaitForExit(); !ended)
            return ended;
        if (m_session->ExitCode() != 0)
            return ::testing::AssertionFailure() << "exit code " << m_session->ExitCode();
        return ::testing::AssertionSuccess();
    }

    // The text of a cell.
    std::string At(int row, int col) { return m_session->Cell(row, col).text; }

private:
    std::unique_ptr<TermSession> m_session;
};

} // namespace e2e
