// What the benchmarks of file operations through the real program share:
// the program in a pseudo-terminal with its active (right) panel in a
// source directory and the left panel in a target directory, the keys a
// user presses, the peer program (cp, mv, du) run on the same files in the
// same run, and the table of times and ratios printed at the end.
//
// Each row runs the program and its peer in turn, after one run of each
// that is not counted: A B A B ..., so that a machine whose speed drifts
// moves both alike. A ratio is taken pair by pair and its median printed
// (below 1: vantor is faster), of the time that passed and of the processor
// time spent (user and system, all threads; the program's in the kernel's
// ticks of 10 ms), which a busy machine disturbs less. A peer that is not
// installed is reported as missing, never as a pass.
#pragma once

#include "TermSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;
// A copy of a gigabyte on a busy machine may take long; a hang still ends.
inline constexpr e2e::Millis kPatience { 600'000 };

inline double MillisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Whether `program` is found in PATH.
inline bool Installed(const std::string& program)
{
    const char* path = getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// What a run took: milliseconds that passed and of processor time.
struct Cost {
    double ms = -1;
    double cpuMs = 0;
};

// The processor time a process has spent so far, in milliseconds.
inline double CpuMsOf(pid_t pid)
{
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr)
        return 0;
    char text[1024] = "";
    size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The fields after the name, which is in parentheses and may hold blanks.
    const char* rest = std::strrchr(text, ')');
    unsigned long user = 0, system = 0;
    if (length == 0 || rest == nullptr
        || std::sscanf(
               rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system)
            != 2)
        return 0;
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs `argv` with its output going nowhere; its cost, with a negative time
// when it could not run or failed.
inline Cost TimeCommand(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    bool ran = failed == 0 && wait4(pid, &status, 0, &usage) == pid && status == 0;
    auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    Cost cost;
    if (ran)
        cost = { MillisSince(start), ms(usage.ru_utime) + ms(usage.ru_stime) };
    return cost;
}

// Removes everything in `directory`, keeping the directory.
inline void Empty(const std::string& directory)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// A scratch directory, removed with everything in it at the end.
class Scratch {
public:
    explicit Scratch(const std::string& base)
    {
        std::string pattern = base + "/vantor-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Make(const std::string& name) const
    {
        std::filesystem::create_directories(m_path + "/" + name);
        return m_path + "/" + name;
    }

private:
    std::string m_path;
};

// The program with its right panel (active) in `source` and its left one
// in `target`, on an 80 x 25 screen.
class Program {
public:
    Program(const std::string& source, const std::string& target)
        : m_source(source)
        , m_target(target)
    {
        m_session.SetCwd(source);
    }

    // VANTOR_PROGRAM names another build of the program to measure (an
    // older one, for figures before and after a change).
    bool Start()
    {
        const char* other = getenv("VANTOR_PROGRAM");
        auto started = other != nullptr ? m_session.StartProgram(other, { "-q" })
                                        : m_session.Start({ "-q" });
        if (!Report(started) || !WaitForPrompt(m_source))
            return false;
        m_session.Press("Tab");
        if (!WaitForPrompt(m_source))
            return false;
        Type("cd " + m_target);
        m_session.Press("Enter");
        if (!WaitForPrompt(m_target))
            return false;
        m_session.Press("Tab");
        return WaitForPrompt(m_source);
    }

    ~Program()
    {
        m_session.Press("F10");
        m_session.Press("Enter");
        m_session.WaitForExit(kPatience);
    }

    e2e::TermSession& S() { return m_session; }

    // Both panels read their directories again; `present` in the right one,
    // `absent` nowhere in the left one, the cursor on `present`.
    bool Reread(const std::string& present, const std::string& absent)
    {
        m_session.Press("Tab");
        m_session.Press("Ctrl+R");
        m_session.Press("Tab");
        m_session.Press("Ctrl+R");
        if (!Wait([&] { return !Lists(kLeft, absent) && Lists(kRight, present); },
                "the panels read again"))
            return false;
        return Seek(present);
    }

    // The cursor onto `name` of the right panel, by quick search.
    bool Seek(const std::string& name)
    {
        std::string shown = name[0] == '/' ? name.substr(1) : name;
        m_session.Press("Home");
        m_session.Press(std::string("Alt+") + shown[0]);
        Type(shown.substr(1));
        bool found = Wait([&] { return Half(kRight, InfoRow()).find(shown) != std::string::npos; },
            "the cursor on " + name);
        // Any key but a character ends the search; Ctrl+L does nothing else.
        m_session.Press("Ctrl+L");
        return found;
    }

    // Runs `key` (F5 or F6) on the entry under the cursor and accepts the
    // destination the dialog proposes; the cost from the acceptance until
    // the left panel lists `name` with no window left.
    Cost CopyOrMove(const char* key, const std::string& name)
    {
        m_session.Press(key);
        if (!Wait([&] { return Shows(" to:"); }, "the copy dialog"))
            return {};
        return Measure("Enter", [&] {
            return Lists(kLeft, name) && !Shows("Copying") && !Shows("Moving")
                && !Shows("Folder sizes");
        });
    }

    // Ctrl+Q on the entry under the cursor: the cost until the count has
    // ended (its window offers OK). The window is closed afterwards.
    Cost CountSize()
    {
        Cost cost = Measure("Ctrl+Q", [&] {
            std::string screen = m_session.ScreenText();
            return screen.find("Folder sizes") != std::string::npos
                && screen.find("OK") != std::string::npos;
        });
        m_session.Press("Enter");
        if (!Wait([&] { return !Shows("Folder sizes"); }, "the count closed"))
            cost.ms = -1;
        return cost;
    }

private:
    enum Side { kLeft, kRight };

    // Presses `key` and waits until `done`: what it took.
    Cost Measure(const char* key, const std::function<bool()>& done)
    {
        double cpu = CpuMsOf(m_session.Pid());
        Clock::time_point start = Clock::now();
        m_session.Press(key);
        if (!Wait(done, std::string("the end of ") + key))
            return {};
        return { MillisSince(start), CpuMsOf(m_session.Pid()) - cpu };
    }

    int InfoRow() { return m_session.Rows() - 4; }

    // A panel's half of a row: the two panels meet at "║║".
    std::string Half(Side side, int row)
    {
        std::string text = m_session.Row(row);
        size_t border = text.find("║║");
        if (border == std::string::npos)
            return "";
        return side == kLeft ? text.substr(0, border) : text.substr(border);
    }

    bool Lists(Side side, const std::string& name)
    {
        for (int row = 2; row < InfoRow() - 1; ++row) {
            if (Half(side, row).find(name) != std::string::npos)
                return true;
        }
        return false;
    }

    bool Shows(const std::string& text)
    {
        return m_session.ScreenText().find(text) != std::string::npos;
    }

    void Type(const std::string& text)
    {
        if (!text.empty())
            m_session.Type(text);
    }

    bool WaitForPrompt(const std::string& dir)
    {
        return Wait([&] { return m_session.Row(m_session.Rows() - 2).find(dir + ">") == 0; },
            "the prompt in " + dir);
    }

    bool Wait(const std::function<bool()>& done, const std::string& what)
    {
        return Report(m_session.WaitUntil(done, what, kPatience));
    }

    static bool Report(const ::testing::AssertionResult& result)
    {
        if (!result)
            std::fprintf(stderr, "%s\n", result.message());
        return static_cast<bool>(result);
    }

    std::string m_source;
    std::string m_target;
    e2e::TermSession m_session;
};

// One line of the table: what was done, by vantor and by its peer.
struct Row {
    std::string work;
    std::string peer; // the peer's command line, for the table
    std::vector<Cost> ours;
    std::vector<Cost> theirs;
    bool peerMissing = false;
    std::string note;
};

// Runs `ours` and `theirs` in turn `runs` times after one uncounted run of
// each, with `prepare` before every run of either; false when a run failed.
inline bool Measure(Row& row, int runs, const std::function<bool()>& prepare,
    const std::function<Cost()>& ours, const std::function<Cost()>& theirs)
{
    for (int i = 0; i <= runs; ++i) {
        if (!prepare())
            return false;
        Cost mine = ours();
        if (mine.ms < 0)
            return false;
        Cost other;
        if (!row.peerMissing) {
            if (!prepare())
                return false;
            other = theirs();
        }
        if (i == 0)
            continue;
        row.ours.push_back(mine);
        if (other.ms >= 0)
            row.theirs.push_back(other);
    }
    return true;
}

// The median of a figure over the runs, and of its ratio pair by pair.
inline std::pair<double, double> Medians(
    const std::vector<Cost>& ours, const std::vector<Cost>& theirs, double Cost::*figure)
{
    std::vector<double> mine, ratios;
    for (size_t i = 0; i < ours.size(); ++i) {
        mine.push_back(ours[i].*figure);
        if (i < theirs.size() && theirs[i].*figure > 0)
            ratios.push_back(ours[i].*figure / (theirs[i].*figure));
    }
    return { Median(mine), Median(ratios) };
}

inline void PrintTable(const std::vector<Row>& rows)
{
    std::printf("\n%-50s %9s %9s %6s %9s %9s %6s  %s\n", "work (medians of the runs)", "ms",
        "peer ms", "ratio", "cpu ms", "peer cpu", "ratio", "peer");
    for (const Row& row : rows) {
        if (row.ours.empty()) {
            std::printf("%-50s %9s\n", row.work.c_str(), "failed");
            continue;
        }
        auto [ms, msRatio] = Medians(row.ours, row.theirs, &Cost::ms);
        auto [cpu, cpuRatio] = Medians(row.ours, row.theirs, &Cost::cpuMs);
        std::printf("%-50s %9.1f ", row.work.c_str(), ms);
        if (row.peerMissing || row.theirs.size() != row.ours.size()) {
            std::printf("%9s %6s %9.1f %9s %6s  %s\n", "-", "-", cpu, "-", "-",
                (row.peer + (row.peerMissing ? ": missing" : ": failed")).c_str());
        } else {
            std::printf("%9.1f %6.2f %9.1f %9.1f %6.2f  %s\n",
                Medians(row.theirs, {}, &Cost::ms).first, msRatio, cpu,
                Medians(row.theirs, {}, &Cost::cpuMs).first, cpuRatio, row.peer.c_str());
        }
        if (!row.note.empty())
            std::printf("%50s %s\n", "", row.note.c_str());
    }
}

} // namespace bench
