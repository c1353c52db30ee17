// The whole program in a terminal: a session that starts vantor in a
// directory of its own, waits for the command line, and quits it the way a
// user does. Shared by the end-to-end tests of the controller and panels.
#pragma once

#include "TermSession.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

class VantorSession {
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

    // Starts quietly (with `args` after "-q") and waits until the screen is
    // complete: the command line empty after `dir` (the working directory
    // by default), and the clock, which starts with the event loop.
    ::testing::AssertionResult Start(
        const std::string& dir = "", const std::vector<std::string>& args = {})
    {
        std::vector<std::string> all { "-q" };
        all.insert(all.end(), args.begin(), args.end());
        ::testing::AssertionResult result = m_session->Start(all);
        if (result)
            result = WaitForPrompt(dir.empty() ? Work() : dir);
        if (result)
            result = m_session->WaitUntil([&] { return ClockShown(); }, "the clock");
        return result;
    }

    // The command line shows the directory, ">" and nothing typed.
    ::testing::AssertionResult WaitForPrompt(const std::string& dir)
    {
        return m_session->WaitForRow(PromptRow(), ShownPath(dir) + ">");
    }

    // How the command line shows a directory (ASCII): whole when it takes
    // less than half the line, else its first three characters, "...", a
    // blank and its tail, half a line in all.
    std::string ShownPath(const std::string& dir)
    {
        size_t half = static_cast<size_t>(m_session->Cols() / 2);
        if (dir.size() < half)
            return dir;
        return dir.substr(0, 3) + "... " + dir.substr(dir.size() - (half - 7));
    }

    // The time (or the date) in the top right corner.
    bool ClockShown()
    {
        std::string row = m_session->Row(0);
        if (row.size() < 5)
            return false;
        std::string clock = row.substr(row.size() - 5);
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        return digit(clock[0]) && digit(clock[1]) && digit(clock[3]) && digit(clock[4]);
    }

    // The row above the key bar.
    int PromptRow() { return m_session->Rows() - 2; }

    // Types a line on the command line and runs it.
    void Run(const std::string& line)
    {
        m_session->Type(line);
        m_session->Press("Enter");
    }

    // Runs a command line and waits until the program has printed it, run
    // it and shown the command line in `dir` again, empty.
    ::testing::AssertionResult RunAndWait(const std::string& line, const std::string& dir)
    {
        size_t before = m_session->Output().size();
        Run(line);
        ::testing::AssertionResult printed = m_session->WaitUntil(
            [&] {
                return m_session->Output().find(">" + line + "\r\n", before) != std::string::npos;
            },
            "the line " + line + " printed before it runs");
        return printed ? WaitForPrompt(dir) : printed;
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
    // The text of columns [from, to) of a row, blanks at the end left out; a
    // wide character counts two columns.
    std::string Text(int row, int from, int to)
    {
        ScreenPicture picture = m_session->Snapshot();
        std::string text;
        for (int col = from; col < to; ++col)
            text += picture.Cell(row, col).text;
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    int Attr(int row, int col) { return m_session->Cell(row, col).Attr(); }

private:
    std::unique_ptr<TermSession> m_session;
};

} // namespace e2e
