// Big directories through the real program beside nnn, in the same run, on
// a 200 x 50 pseudo-terminal: the time until the first complete screen, the
// memory held then (and per listed entry, against the same program in an
// empty directory), and the time of a sort by size. The directory is made
// in /dev/shm (a tmpfs, so the disk plays no part): a few directories and
// files whose sizes are spread so that the smallest and the largest names
// are far from the first screen in name order.
//
// The runs alternate, vantor then nnn, after one of each that is not
// counted; a ratio is taken pair by pair and its median printed (below 1:
// vantor is faster or smaller). nnn missing is reported as missing.
//
//   listing_bench [entries]...    default: 100000 1000000
//   VANTOR_PROGRAM=<path>         measures another build of the program
#include "OperationBench.h"

#include <cinttypes>
#include <fstream>
#include <optional>

namespace {

using bench::Clock;
using bench::Median;
using bench::MillisSince;

constexpr int kCols = 200;
constexpr int kRows = 50;
constexpr int kDirectories = 10;
constexpr int kSortedEntries = 100'000; // the sort is measured at this size only
constexpr e2e::Millis kPatience { 600'000 };

struct Memory {
    long rssKb = 0;
    long peakKb = 0;
};

Memory MemoryOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory memory;
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            memory.rssKb = std::atol(line.c_str() + 6);
        else if (line.starts_with("VmHWM:"))
            memory.peakKb = std::atol(line.c_str() + 6);
    }
    return memory;
}

// The directory: "entry<n>", the first few directories, the rest files of
// sparse lengths spread over 1 .. files by a multiplication.
class Directory {
public:
    explicit Directory(int entries)
        : m_scratch("/dev/shm")
        , m_entries(entries)
    {
        int files = entries - kDirectories;
        uint64_t smallest = UINT64_MAX, largest = 0;
        for (int i = 0; i < entries && !m_scratch.Path().empty(); ++i) {
            std::string name = "entry" + std::to_string(i);
            if (i < kDirectories) {
                mkdir((m_scratch.Path() + "/" + name).c_str(), 0755);
                continue;
            }
            name += ".txt";
            uint64_t size = (uint64_t(i - kDirectories + files / 3) * 7919) % uint64_t(files) + 1;
            if (truncate(Touch(name).c_str(), static_cast<off_t>(size)) != 0)
                continue;
            if (size < smallest)
                smallest = size, m_smallest = name;
            if (size > largest)
                largest = size, m_largest = name;
        }
    }

    const std::string& Path() const { return m_scratch.Path(); }
    int Entries() const { return m_entries; }
    int Files() const { return m_entries - kDirectories; }
    const std::string& Smallest() const { return m_smallest; }
    const std::string& Largest() const { return m_largest; }

private:
    std::string Touch(const std::string& name)
    {
        std::string path = m_scratch.Path() + "/" + name;
        close(open(path.c_str(), O_CREAT | O_WRONLY, 0644));
        return path;
    }

    bench::Scratch m_scratch;
    int m_entries;
    std::string m_smallest;
    std::string m_largest;
};

// One program as the bench drives it: how it starts, what its first
// complete screen shows, how it sorts by size and what the sorted screen
// shows first, how it ends.
struct Peer {
    const char* name;
    std::function<::testing::AssertionResult(e2e::TermSession&)> start;
    std::function<bool(e2e::TermSession&, const Directory&)> firstScreen;
    std::vector<const char*> sortKeys;
    std::function<std::string(const Directory&)> firstAfterSort;
    std::function<void(e2e::TermSession&)> quit;
};

struct Run {
    double firstScreenMs = -1;
    Memory memory;
    double sortMs = -1;
};

bool Shows(e2e::TermSession& s, const std::string& text)
{
    return s.ScreenText().find(text) != std::string::npos;
}

std::optional<Run> RunOnce(const Peer& peer, const Directory& dir, bool sort)
{
    e2e::TermSession s({ .cols = kCols, .rows = kRows });
    s.SetCwd(dir.Path());
    Clock::time_point start = Clock::now();
    if (auto started = peer.start(s); !started) {
        std::fprintf(stderr, "%s: %s\n", peer.name, started.message());
        return std::nullopt;
    }
    Run run;
    auto shown
        = s.WaitUntil([&] { return peer.firstScreen(s, dir); }, "the first screen", kPatience);
    run.firstScreenMs = MillisSince(start);
    if (!shown) {
        std::fprintf(stderr, "%s: %s\n", peer.name, shown.message());
        return std::nullopt;
    }
    run.memory = MemoryOf(s.Pid());
    if (sort) {
        std::string first = peer.firstAfterSort(dir);
        if (Shows(s, first))
            std::fprintf(stderr, "%s: %s shows before the sort\n", peer.name, first.c_str());
        Clock::time_point pressed = Clock::now();
        for (const char* key : peer.sortKeys)
            s.Press(key);
        auto sorted = s.WaitUntil([&] { return Shows(s, first); }, "the sorted screen", kPatience);
        run.sortMs = sorted ? MillisSince(pressed) : -1;
    }
    peer.quit(s);
    s.WaitForExit(kPatience);
    return run;
}

// Both panels' lines of totals name the files.
bool VantorComplete(e2e::TermSession& s, const Directory& dir)
{
    std::string totals = s.Row(kRows - 3);
    std::string files = " " + std::to_string(dir.Files()) + " files";
    size_t first = totals.find(files);
    return first != std::string::npos && totals.rfind(files) != first;
}

const Peer kVantor {
    "vantor",
    [](e2e::TermSession& s) {
        const char* other = getenv("VANTOR_PROGRAM");
        return other != nullptr ? s.StartProgram(other, { "-q" }) : s.Start({ "-q" });
    },
    VantorComplete,
    { "Ctrl+F8" },
    [](const Directory& dir) { return dir.Smallest(); },
    [](e2e::TermSession& s) {
        s.Press("F10");
        s.Press("Enter");
    },
};

// The status line counts the entries: "1/<entries>". "t" asks which
// order, "s" is by size, the largest first.
const Peer kNnn {
    "nnn",
    [](e2e::TermSession& s) { return s.StartProgram("nnn"); },
    [](e2e::TermSession& s, const Directory& dir) {
        return s.Row(kRows - 1).find("1/" + std::to_string(dir.Entries())) != std::string::npos;
    },
    { "t", "s" },
    [](const Directory& dir) { return dir.Largest(); },
    [](e2e::TermSession& s) { s.Press("q"); },
};

double Ratio(double mine, double theirs) { return theirs > 0 ? mine / theirs : 0; }

void Report(const char* what, const std::vector<double>& mine, const std::vector<double>& theirs,
    const char* unit)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        ratios.push_back(Ratio(mine[i], theirs[i]));
    std::printf("  %-26s vantor %9.1f %s", what, Median(mine), unit);
    if (theirs.empty()) {
        std::printf("   nnn missing\n");
        return;
    }
    std::printf("   nnn %9.1f %s   ratio %.2f\n", Median(theirs), unit, Median(ratios));
}

// The memory a program holds in an empty directory, to tell what the
// listing costs.
long BaseRssKb(const Peer& peer)
{
    Directory empty(kDirectories);
    std::optional<Run> run = RunOnce(peer, empty, false);
    return run ? run->memory.rssKb : 0;
}

bool Measure(int entries, bool withNnn, long vantorBase, long nnnBase)
{
    Directory dir(entries);
    if (dir.Path().empty() || dir.Smallest().empty()) {
        std::fprintf(stderr, "cannot make %d entries in /dev/shm\n", entries);
        return false;
    }
    bool sort = entries == kSortedEntries;
    int pairs = entries >= 1'000'000 ? 3 : 5;
    std::vector<Run> mine, theirs;
    for (int i = 0; i <= pairs; ++i) {
        std::optional<Run> a = RunOnce(kVantor, dir, sort);
        std::optional<Run> b = withNnn ? RunOnce(kNnn, dir, sort) : std::nullopt;
        if (!a || (withNnn && !b))
            return false;
        if (i == 0)
            continue; // the caches' run
        mine.push_back(*a);
        if (b)
            theirs.push_back(*b);
    }
    auto column = [](const std::vector<Run>& runs, auto field) {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(field(run));
        return values;
    };
    auto first = [](const Run& r) { return r.firstScreenMs; };
    auto rss = [](const Run& r) { return r.memory.rssKb / 1024.0; };
    auto peak = [](const Run& r) { return r.memory.peakKb / 1024.0; };
    std::printf("%d entries (%d directories) in %s, %dx%d, %d pairs\n", entries, kDirectories,
        dir.Path().c_str(), kCols, kRows, pairs);
    Report("first complete screen", column(mine, first), column(theirs, first), "ms");
    Report("resident memory then", column(mine, rss), column(theirs, rss), "MB");
    Report("peak resident memory", column(mine, peak), column(theirs, peak), "MB");
    if (sort)
        Report("sort by size", column(mine, [](const Run& r) { return r.sortMs; }),
            column(theirs, [](const Run& r) { return r.sortMs; }), "ms");
    auto perEntry = [&](const std::vector<Run>& runs, long base) {
        return (Median(column(runs, rss)) * 1024 - static_cast<double>(base)) * 1024 / entries;
    };
    std::printf("  memory per listed entry:   vantor %.0f bytes", perEntry(mine, vantorBase));
    if (withNnn)
        std::printf("   nnn %.0f bytes", perEntry(theirs, nnnBase));
    std::printf("\n");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = { 100'000, 1'000'000 };
    bool withNnn = bench::Installed("nnn");
    if (!withNnn)
        std::printf("nnn: missing (not installed); vantor's figures alone\n");
    long vantorBase = BaseRssKb(kVantor);
    long nnnBase = withNnn ? BaseRssKb(kNnn) : 0;
    std::printf(
        "resident memory in an empty directory: vantor %ld kB, nnn %ld kB\n", vantorBase, nnnBase);
    for (int entries : sizes) {
        if (!Measure(entries, withNnn, vantorBase, nnnBase))
            return 1;
    }
    return 0;
}
