// Listing a directory of 100,000 files through module 0 (FS_VFindFiles, what
// a panel calls): the time a full listing takes, the heap the listing holds
// per entry, and `ls -f` on the same directory in the same run for
// comparison (it reads the names only and looks at no file).
#include "BenchDirectory.h"
#include "fsmodule/FsModule.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kEntries = 100'000;

// The directory, made once for every benchmark and removed at exit.
const BigDirectory& Directory()
{
    static BigDirectory directory("vantor-fs-bench", kEntries, 0);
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
    // Made before the timing starts.
    const std::string& path = Directory().Path();
    for (auto _ : state) {
        if (!RunLs("-f", path)) {
            state.SkipWithError("ls did not run");
            break;
        }
    }
}
BENCHMARK(LsF)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
