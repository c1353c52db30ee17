// The real vantor in a pseudo-terminal, started in a directory of 100,000
// entries: the time until the first complete screen (both panels' lines of
// totals shown), the time of a cursor move (Down until the information
// line names the next entry), the memory the process holds, and `ls -l`
// on the same directory in the same run. The first screen in an empty
// directory is the part of the start that does not depend on the listing.
//
//   program_bench [cols rows]...     default: 80 25 200 60
#include "BenchDirectory.h"
#include "TermSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100'000;
constexpr int kDirectories = 1'000;
constexpr int kLsRuns = 3;
constexpr int kMoves = 50;
constexpr e2e::Millis kPatience { 120'000 };

double MillisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run of `ls -l` in milliseconds; a negative time when it could not run.
double TimeLs(const std::string& dir)
{
    Clock::time_point start = Clock::now();
    return RunLs("-l", dir) ? MillisSince(start) : -1;
}

// VmRSS and VmHWM of a process as /proc shows them.
std::string Memory(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    std::string found;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:") || line.starts_with("VmHWM:")) {
            line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
            found += (found.empty() ? "" : ", ") + line;
        }
    }
    return found;
}

// The active (right) panel's half of a row.
std::string RightHalf(e2e::TermSession& s, int row)
{
    std::string text = s.Row(row);
    size_t border = text.rfind("║║");
    return border == std::string::npos ? "" : text.substr(border);
}

bool RunProgram(const std::string& dir, int cols, int rows, int movesWanted)
{
    e2e::TermSession s({ .cols = cols, .rows = rows });
    s.SetCwd(dir);
    int totalsRow = rows - 3;
    int infoRow = rows - 4;
    Clock::time_point start = Clock::now();
    if (auto started = s.Start({ "-q" }); !started) {
        std::fprintf(stderr, "%s\n", started.message());
        return false;
    }
    auto complete = s.WaitUntil(
        [&] {
            std::string totals = s.Row(totalsRow);
            size_t first = totals.find(" files");
            return first != std::string::npos && totals.rfind(" files") != first;
        },
        "both panels' totals", kPatience);
    double firstScreen = MillisSince(start);
    if (!complete) {
        std::fprintf(stderr, "%s\n", complete.message());
        return false;
    }
    std::string memoryAtStart = Memory(s.Pid());

    std::vector<double> moves;
    for (int i = 0; i < movesWanted; ++i) {
        std::string before = RightHalf(s, infoRow);
        Clock::time_point pressed = Clock::now();
        s.Press("Down");
        auto moved = s.WaitUntil([&] { return RightHalf(s, infoRow) != before; },
            "the cursor on the next entry", kPatience);
        if (!moved) {
            std::fprintf(stderr, "%s\n", moved.message());
            return false;
        }
        moves.push_back(MillisSince(pressed));
    }
    std::printf("vantor %dx%d in %s: first complete screen %.1f ms", cols, rows,
        movesWanted > 0 ? "the big directory" : "an empty directory", firstScreen);
    if (!moves.empty())
        std::printf("; cursor move median %.2f ms, slowest %.2f ms (%d moves)", Median(moves),
            *std::max_element(moves.begin(), moves.end()), movesWanted);
    std::printf("\n");
    std::printf("  memory after the first screen: %s\n", memoryAtStart.c_str());
    if (!moves.empty())
        std::printf("  memory after the moves:        %s\n", Memory(s.Pid()).c_str());
    s.Press("F10");
    s.Press("Enter");
    s.WaitForExit(kPatience);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<int, int>> sizes;
    for (int i = 1; i + 1 < argc; i += 2)
        sizes.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    if (sizes.empty())
        sizes = { { 80, 25 }, { 200, 60 } };

    BigDirectory dir("vantor-program-bench", kEntries, kDirectories);
    if (dir.Path().empty()) {
        std::fprintf(stderr, "cannot make a directory in /tmp\n");
        return 1;
    }
    std::printf("%d entries (%d directories) in %s\n", kEntries, kDirectories, dir.Path().c_str());
    // The first listing fills the kernel's caches for every later one.
    TimeLs(dir.Path());
    std::vector<double> ls;
    for (int i = 0; i < kLsRuns; ++i)
        ls.push_back(TimeLs(dir.Path()));
    if (ls.front() < 0) {
        std::fprintf(stderr, "ls -l failed\n");
        return 1;
    }
    std::printf("ls -l > /dev/null: median %.1f ms of %d runs\n", Median(ls), kLsRuns);
    std::string empty = dir.Path() + "/entry0";
    for (auto [cols, rows] : sizes) {
        if (!RunProgram(empty, cols, rows, 0) || !RunProgram(dir.Path(), cols, rows, kMoves))
            return 1;
    }
    return 0;
}
