// Sorting a listing of 100,000 entries with module 0's comparison, as a
// panel does: by name (plain ASCII and Japanese names) and by extension.
#include "fsmodule/FsModule.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100'000;

// Names like a large directory holds, in a shuffled order.
class Listing {
public:
    explicit Listing(const std::string& stem)
    {
        for (int i = 0; i < kEntries; ++i) {
            // Since 7919 shares no factor with 100,000, n takes each value from 0 to 99,999
            // exactly once; i = 1 gives 7919 and i = 2 gives 15838.
            int n = (i * 7919) % kEntries;
            // Odd n gets the stem and even n gets "File"; n divisible by 3 ends in ".Log". For n =
            // 7919 this gives "report7919.txt".
            m_names.push_back(
                (n % 2 ? stem : "File") + std::to_string(n) + (n % 3 ? ".txt" : ".Log"));
        }
        // The entries point into the strings only after every name is stored, so the pointers are
        // not moved by the vector growing; m_names must not change afterwards.
        for (std::string& name : m_names) {
            FileEntry entry {};
            entry.size = sizeof(FileEntry);
            entry.name = name.data();
            m_entries.push_back(entry);
        }
    }
    std::vector<const FileEntry*> Rows() const
    {
        std::vector<const FileEntry*> rows;
        for (const FileEntry& entry : m_entries)
            rows.push_back(&entry);
        return rows;
    }

private:
    std::vector<std::string> m_names;
    std::vector<FileEntry> m_entries;
};

void Sort(benchmark::State& state, const std::string& stem, int mode)
{
    Listing listing(stem);
    VCompareFn compare = FsModuleRecord()->VCompare;
    for (auto _ : state) {
        // A fresh copy of the pointers each round makes every sort start from the shuffled order.
        std::vector<const FileEntry*> rows = listing.Rows();
        std::sort(rows.begin(), rows.end(),
            [&](const FileEntry* a, const FileEntry* b) { return compare(a, b, mode) < 0; });
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_SortByName(benchmark::State& state) { Sort(state, "report", 1); }
void BM_SortJapaneseNames(benchmark::State& state) { Sort(state, "報告書", 1); }
void BM_SortByExtension(benchmark::State& state) { Sort(state, "report", 2); }

BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortJapaneseNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByExtension)->Unit(benchmark::kMillisecond);

} // namespace
