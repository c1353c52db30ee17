// The editor on a file of 100 MB in a million lines: loading it, going to
// its end, typing a character there and saving it, each timed, and the
// process's peak resident memory; beside `wc -l` (which reads the file
// once, as loading does) and `cp` (which writes it once, as saving does)
// on the same file in the same run. Every figure is the median of several
// runs, the file in the page cache for all of them.
//
// The save goes through a temporary file flushed to the disk (fsync) and
// renamed over the file; `cp` does not flush, so the save is also shown
// with `cp` followed by `sync` of the copy.
//
//   editor_bench [runs]          default 5; VANTOR_BENCH_DIR picks the
//                                file system (default /tmp)
#include "editor/EditFile.h"
#include "editor/EditModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 1'000'000;
constexpr int kLineBytes = 100; // with its LF

double MillisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lines of 99 printable bytes and an LF, each a little different.
bool MakeFile(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    std::string line(kLineBytes, ' ');
    for (int i = 0; i < kLines; ++i) {
        for (int k = 0; k < kLineBytes - 1; ++k)
            line[static_cast<size_t>(k)] = static_cast<char>('!' + (i * 7 + k * 13) % 94);
        line.back() = '\n';
        out << line;
    }
    return static_cast<bool>(out);
}

// Runs a program with its output thrown away; the wall time in ms, or a
// negative time when it failed.
double TimeProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 1;
    if (failed == 0)
        waitpid(pid, &status, 0);
    double ms = MillisSince(start);
    return failed == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// VmHWM of this process in MiB.
double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::atof(line.c_str() + 6) / 1024;
    }
    return -1;
}

struct Phases {
    double load = 0;
    double end = 0;
    double type = 0;
    double save = 0;
};

bool EditOnce(const std::string& path, Phases* phases)
{
    Clock::time_point start = Clock::now();
    EditText text;
    if (LoadEditText(path.c_str(), &text) != LoadResult::Loaded)
        return false;
    EditModel model(std::move(text));
    model.SetView(80, 23);
    phases->load = MillisSince(start);

    start = Clock::now();
    EditPos before = model.Cursor();
    model.TextEnd();
    model.FollowUp(before, 0, false, EditModel::BlockRule::Unmark);
    phases->end = MillisSince(start);

    start = Clock::now();
    model.BeginAction();
    model.Type(U'x', false);
    phases->type = MillisSince(start);

    start = Clock::now();
    bool saved = SaveEditText(model.Text(), path.c_str()) == 0;
    phases->save = MillisSince(start);
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 5;
    const char* base = std::getenv("VANTOR_BENCH_DIR");
    std::string pattern
        = std::string(base != nullptr ? base : "/tmp") + "/vantor-edit-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    std::string dir = pattern;
    std::string file = dir + "/big.txt";
    std::string copy = dir + "/copy.txt";
    if (!MakeFile(file))
        return 1;
    double size = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);

    std::vector<double> wc, cp, cpSync, load, end, type, save;
    TimeProgram({ "wc", "-l", file }); // into the page cache
    for (int run = 0; run < runs; ++run) {
        wc.push_back(TimeProgram({ "wc", "-l", file }));
        cp.push_back(TimeProgram({ "cp", file, copy }));
        std::filesystem::remove(copy);
        cpSync.push_back(
            TimeProgram({ "sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", file, copy }));
        std::filesystem::remove(copy);
        Phases phases;
        if (!EditOnce(file, &phases)) {
            std::fprintf(stderr, "editing %s failed\n", file.c_str());
            return 1;
        }
        load.push_back(phases.load);
        end.push_back(phases.end);
        type.push_back(phases.type);
        save.push_back(phases.save);
    }
    double peak = PeakMiB();
    std::filesystem::remove_all(dir);

    std::printf("file: %.1f MiB, %d lines, %d runs (medians)\n", size, kLines, runs);
    std::printf("load       %8.1f ms   wc -l      %8.1f ms   ratio %5.2f\n", Median(load),
        Median(wc), Median(load) / Median(wc));
    std::printf("go to end  %8.3f ms\n", Median(end));
    std::printf("type       %8.3f ms\n", Median(type));
    std::printf("save       %8.1f ms   cp         %8.1f ms   ratio %5.2f\n", Median(save),
        Median(cp), Median(save) / Median(cp));
    std::printf("                          cp + sync  %8.1f ms   ratio %5.2f\n", Median(cpSync),
        Median(save) / Median(cpSync));
    std::printf("peak memory %7.1f MiB  (%.2f x the file)\n", peak, peak / size);
    return 0;
}
