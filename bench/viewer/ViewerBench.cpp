// The viewer's work on large files, with the pieces the viewer window runs
// on each key (the window over the file, the moves, the painter) and its
// search:
// - Open: open a sparse file of 10 GiB without a line end and draw the
//   first screen (80 x 25); End: go to its end as the End key does and
//   draw. Each prints the resident memory after it beside the resident
//   memory of the same steps on a file of 1 MiB: the window over the file
//   keeps memory flat.
// - Search: look for a text that is not there in a file of 1 GiB of text,
//   case-sensitive and not, beside `grep -F -c` (and `grep -F -c -i`) on
//   the same file in the same run. At the end the ratios search time /
//   grep time are printed.
//
// The files are made in VANTOR_BENCH_DIR (default /tmp) and removed at
// exit; the 1 GiB file is read once before the runs, so both sides find it
// in the page cache.
#include "TimeKeepingReporter.h"
#include "vantor/Fs.h"
#include "viewer/FileWindow.h"
#include "viewer/TextSearch.h"
#include "viewer/ViewMoves.h"
#include "viewer/ViewPainter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 24; // the viewer's rows on a 25-row terminal
constexpr int64_t kSparseSize = int64_t { 10 } << 30;
constexpr int64_t kSmallSize = int64_t { 1 } << 20;
constexpr int64_t kTextSize = int64_t { 1 } << 30;
constexpr const char* kAbsent = "Vantor-not-in-here";

class Files {
public:
    Files()
    {
        const char* base = getenv("VANTOR_BENCH_DIR");
        std::string pattern
            = std::string(base != nullptr ? base : "/tmp") + "/vantor-viewer-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::string Sparse(int64_t size)
    {
        std::string path = m_root + "/sparse-" + std::to_string(size);
        if (!std::filesystem::exists(path)) {
            int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (ftruncate(fd, size) != 0)
                std::perror("making the sparse file");
            close(fd);
        }
        return path;
    }

    // Lines of words from a small vocabulary, as a log or a source tree
    // would hold.
    std::string Text()
    {
        std::string path = m_root + "/text";
        if (std::filesystem::exists(path))
            return path;
        static const char* const kWords[] = { "the", "viewer", "reads", "a", "window", "of", "64",
            "KiB", "Error:", "connection", "reset", "by", "peer", "GET", "/index.html", "HTTP/1.1",
            "200", "user", "request", "took", "12ms", "Value", "TRUE", "false" };
        std::string block;
        uint64_t state = 88172645463325252ull;
        while (block.size() < (1 << 20)) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            block += kWords[state % std::size(kWords)];
            block += state % 11 == 0 ? '\n' : ' ';
        }
        block.resize(1 << 20);
        int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        for (int64_t written = 0; written < kTextSize;
             written += static_cast<int64_t>(block.size())) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                std::perror("writing the text file");
        }
        close(fd);
        // Into the page cache for both sides.
        std::vector<char> buffer(1 << 20);
        fd = open(path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0) { }
        close(fd);
        return path;
    }

private:
    std::string m_root;
};

Files& TheFiles()
{
    static Files files;
    return files;
}

long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the viewer does when it opens a file and when End is pressed, then
// draws: through the window over the file, never more of it.
struct View {
    int handle;
    FileWindow file;
    ViewState state;
    std::vector<Cell> cells = std::vector<Cell>(static_cast<size_t>(kWidth) * kHeight);

    explicit View(const std::string& path)
        : handle(FsOpen(path.c_str(), kFsOpenExisting | kFsRead, 0))
        , file(handle)
    { }
    ~View() { FsClose(handle); }

    void Draw()
    {
        file.Refresh();
        ViewPainter painter(cells.data(), kWidth, kHeight, ViewColours {});
        painter.PaintText(file, state);
        painter.PaintStatus("/file", state, file.Size());
    }
    void End()
    {
        file.Refresh();
        TextCodec codec(state.codePage);
        TextModel model(file, codec, 0);
        state.top = ViewMoves::Up(model, file.Size(), kHeight - 2, 0);
    }
};

void Open(benchmark::State& state, int64_t size)
{
    std::string path = TheFiles().Sparse(size);
    for (auto _ : state) {
        View view(path);
        view.Draw();
        benchmark::DoNotOptimize(view.cells.data());
    }
    state.counters["resident_KiB"] = static_cast<double>(ResidentKiB());
}

void End(benchmark::State& state, int64_t size)
{
    std::string path = TheFiles().Sparse(size);
    for (auto _ : state) {
        View view(path);
        view.End();
        view.Draw();
        if (view.state.top != size - (kHeight - 2) * TextModel::kLongLine)
            state.SkipWithError("End went elsewhere");
    }
    state.counters["resident_KiB"] = static_cast<double>(ResidentKiB());
}

void Search(benchmark::State& state, bool caseSensitive)
{
    std::string path = TheFiles().Text();
    int handle = FsOpen(path.c_str(), kFsOpenExisting | kFsRead, 0);
    TextSearch search(kAbsent, 65001, caseSensitive);
    for (auto _ : state) {
        TextSearch::Progress progress;
        if (search.Forward(handle, 0, progress) != TextSearch::kNotFound)
            state.SkipWithError("found what is not there");
    }
    FsClose(handle);
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

void Grep(benchmark::State& state, bool caseSensitive)
{
    std::string path = TheFiles().Text();
    std::vector<const char*> argv { "grep", "-F", "-c" };
    if (!caseSensitive)
        argv.push_back("-i");
    argv.insert(argv.end(), { kAbsent, path.c_str(), nullptr });
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char**>(argv.data()), environ)
            != 0) {
            state.SkipWithError("grep cannot be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

// Prints the ratios of the searches beside grep.
class RatioReporter : public TimeKeepingReporter {
public:
    void PrintRatios() const
    {
        std::printf("\nSearch time / grep -F -c time (goal: at most 2)\n");
        for (const char* kind : { "Case", "NoCase" }) {
            double ours = Time(std::string("Search/") + kind);
            double grep = Time(std::string("Grep/") + kind);
            if (ours > 0 && grep > 0)
                std::printf("  %-7s %6.2f\n", kind, ours / grep);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Run the small file first: its resident size is the floor.
    for (auto [label, size] :
        { std::pair { "1MiB", kSmallSize }, std::pair { "10GiB", kSparseSize } }) {
        int64_t bytes = size;
        benchmark::RegisterBenchmark((std::string("Open/") + label).c_str(),
            [bytes](benchmark::State& state) { Open(state, bytes); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("End/") + label).c_str(),
            [bytes](benchmark::State& state) { End(state, bytes); })
            ->Unit(benchmark::kMillisecond);
    }
    for (auto [label, caseSensitive] :
        { std::pair { "Case", true }, std::pair { "NoCase", false } }) {
        bool exact = caseSensitive;
        benchmark::RegisterBenchmark((std::string("Search/") + label).c_str(),
            [exact](benchmark::State& state) { Search(state, exact); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("Grep/") + label).c_str(),
            [exact](benchmark::State& state) { Grep(state, exact); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
