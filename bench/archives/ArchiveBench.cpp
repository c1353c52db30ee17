// Listing a ZIP of 100,000 members as the archive plug-in does (the central
// directory read through the file services, then the root's listing built
// from the member paths), beside `unzip -l` on the same archive in the same
// run.
#include "ArchiveDirectory.h"
#include "FileSource.h"
#include "ZipFormat.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// 100,000 members is more than a 16-bit count can hold (at most 65,535), so Build has to write the
// ZIP64 end records.
constexpr int kMembers = 100'000;

class Zip {
public:
    // Each field is appended low byte first, the little-endian order of ZIP fields; U32 and U64
    // build on U16 the same way.
    void U16(uint16_t v) { m_bytes += { char(v), char(v >> 8) }; }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    void U64(uint64_t v) { U32(uint32_t(v)), U32(uint32_t(v >> 32)); }

    // Empty stored members in 100 directories, then the central directory
    // and ZIP64 end records (the count does not fit in 16 bits).
    std::string Build()
    {
        std::string directory;
        for (int i = 0; i < kMembers; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "dir%03d/member%06d.txt", i % 100, i);
            // The local header's offset is taken before it is written, so the central entry can
            // point at it.
            uint32_t offset = static_cast<uint32_t>(m_bytes.size());
            Local(name);
            // Swapping in an empty buffer lets Central's output be collected into `directory`,
            // while the local records stay in m_bytes for the central directory to follow.
            std::string saved;
            std::swap(saved, m_bytes);
            Central(name, offset);
            directory += m_bytes;
            m_bytes = std::move(saved);
        }
        // The central directory starts right after the last local record.
        uint64_t start = m_bytes.size();
        m_bytes += directory;
        uint64_t zip64End = m_bytes.size();
        // The ZIP64 end record; its size field, 44, counts the bytes that follow that field.
        U32(0x06064B50);
        U64(44);
        U16(45), U16(45), U32(0), U32(0);
        U64(kMembers), U64(kMembers), U64(directory.size()), U64(start);
        // The locator points readers at the ZIP64 record's offset.
        U32(0x07064B50), U32(0), U64(zip64End), U32(1);
        // The all-ones counts, size and offset in the classic end record send readers on to the
        // ZIP64 values.
        U32(0x06054B50), U32(0), U16(0xFFFF), U16(0xFFFF);
        U32(0xFFFFFFFF), U32(0xFFFFFFFF), U16(0);
        return m_bytes;
    }

private:
    void Local(const std::string& name)
    {
        // Stored members with zero CRC and sizes, so no data follows a header.
        U32(0x04034B50), U16(10), U16(0), U16(0), U32(0x5A8E0000), U32(0), U32(0), U32(0);
        U16(uint16_t(name.size())), U16(0);
        m_bytes += name;
    }
    void Central(const std::string& name, uint32_t offset)
    {
        U32(0x02014B50), U16(0x031E), U16(10), U16(0), U16(0), U32(0x5A8E0000), U32(0), U32(0),
            U32(0);
        U16(uint16_t(name.size())), U16(0), U16(0), U16(0), U16(0), U32(0x81A40000), U32(offset);
        m_bytes += name;
    }

    std::string m_bytes;
};

const std::string& ArchivePath()
{
    // Built once, on the first call; the pid in the name keeps concurrent runs apart, and the
    // atexit handler deletes the file.
    static std::string path = [] {
        std::string made = "/tmp/vantor-zip-bench-" + std::to_string(getpid()) + ".zip";
        std::ofstream(made, std::ios::binary) << Zip().Build();
        std::atexit([] { std::remove(ArchivePath().c_str()); });
        return made;
    }();
    return path;
}

void PluginListing(benchmark::State& state)
{
    const std::string& path = ArchivePath();
    size_t listed = 0;
    // Each iteration opens and parses the archive from scratch, then builds the root's listing.
    for (auto _ : state) {
        FileSource source(path);
        ArchiveListing listing = ReadArchive(ZipFormat(), source);
        listed = listing.members.size();
        benchmark::DoNotOptimize(ListDirectory(listing.members, ""));
    }
    state.counters["members"] = static_cast<double>(listed);
}
BENCHMARK(PluginListing)->Unit(benchmark::kMillisecond)->UseRealTime();

void UnzipL(benchmark::State& state)
{
    // The listing's output is discarded, so the time is the shell, unzip and the read.
    std::string command = "unzip -l " + ArchivePath() + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("unzip -l failed (is unzip installed?)");
    }
}
BENCHMARK(UnzipL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
