// Listing a directory of 100,000 files through module 0 (FS_VFindFiles, what
// a panel calls): the time a full listing takes, the heap the listing holds
// per entry, and `ls -f` on the same directory in the same run for
// comparison (it reads the names only and looks at no file).
#include "fsmodule/FsModule.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kEntries = 100'000;

// The directory, made once for every benchmark and removed at exit.
class BigDirectory {
public:
    BigDirectory()
    {
        char pattern[] = "/tmp/vantor-fs-bench-XXXXXX";
        m_path = mkdtemp(pattern);
        for (int i = 0; i < kEntries; ++i) {
            std::string name = m_path + "/file" + std::to_string(i) + ".txt";
            close(open(name.c_str(), O_CREAT | O_WRONLY, 0644));
        }
    }
    ~BigDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BigDirectory(const BigDirectory&) = delete;
    BigDirectory& operator=(const BigDirectory&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const BigDirectory& Directory()
{
    static BigDirectory directory;
    return directory;
}

void FindFiles(benchmark::State& state)
{
    FS_VInitialize(nullptr, 0);
    VInstance instance = FS_VOpenPlugin(kOpQuiet, 0, nullptr);
    FS_VSetDirectory(instance, Directory().Path().c_str(), kOpQuiet);
    int count = 0;
    size_t heldBytes = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        FileEntry* entries = nullptr;
        FS_VFindFiles(instance, &entries, &count, kOpQuiet);
        heldBytes = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(entries);
        FS_VFindClose(instance, entries, count);
    }
    FS_VClosePlugin(instance);
    FS_VTerminate(0);
    state.counters["entries"] = count;
    state.counters["bytes_per_entry"] = static_cast<double>(heldBytes) / count;
}
BENCHMARK(FindFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void LsF(benchmark::State& state)
{
    const char* path = Directory().Path().c_str();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        char ls[] = "ls", flag[] = "-f";
        char* argv[] = { ls, flag, const_cast<char*>(path), nullptr };
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("ls cannot be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(LsF)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
