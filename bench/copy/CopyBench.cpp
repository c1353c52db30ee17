// Copying a file of 1 GiB and a tree of 10,000 small files (100 directories
// of 100 files of 1 to 8 KiB) with module 0's copy engine (FS_VGetFiles,
// quiet, as a panel's F5 runs it without its window), once with the
// engine's own copy loop and once with the kernel's copy (the ApiCopy
// setting), and with `cp -R --preserve=mode,timestamps` (which keeps what
// the engine keeps) on the same files in the same run. At the end the
// ratios engine time / cp time are printed.
//
// Every copy goes to a fresh directory beside the source, on the same file
// system (so the kernel's copy may use what that file system offers); what
// was written is flushed to the disk and removed outside the measured time,
// so that each copy starts alike. Set VANTOR_BENCH_DIR to measure another
// file system than the one of /tmp.
#include "DistinctFile.h"
#include "TimeKeepingReporter.h"
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsModule.h"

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

constexpr size_t kBigSize = size_t { 1 } << 30;
constexpr int kDirectories = 100;
constexpr int kFilesEach = 100;

// The directory the copies are made in, removed at exit; each source is
// made the first time a benchmark asks for it.
class Sources {
public:
    Sources()
    {
        const char* base = getenv("VANTOR_BENCH_DIR");
        std::string pattern
            = std::string(base != nullptr ? base : "/tmp") + "/vantor-copy-bench-XXXXXX";
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directory(m_root + "/from");
    }
    ~Sources()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    Sources(const Sources&) = delete;
    Sources& operator=(const Sources&) = delete;

    const std::string& Root() const { return m_root; }

    void Make(const std::string& name)
    {
        std::string path = m_root + "/from/" + name;
        if (std::filesystem::exists(path))
            return;
        if (name == "big")
            MakeDistinctFile(path, kBigSize);
        else
            MakeTree(path);
        sync();
    }

private:
    static void MakeTree(const std::string& path)
    {
        std::filesystem::create_directory(path);
        std::string data(8192, 'x');
        for (int d = 0; d < kDirectories; ++d) {
            std::string directory = path + "/dir" + std::to_string(d);
            std::filesystem::create_directory(directory);
            for (int f = 0; f < kFilesEach; ++f) {
                std::string name = directory + "/file" + std::to_string(f) + ".txt";
                int fd = open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                size_t size = 1024 + static_cast<size_t>((d * kFilesEach + f) * 7919 % 7168);
                if (write(fd, data.data(), size) != static_cast<ssize_t>(size))
                    std::perror("writing a small file");
                close(fd);
            }
        }
    }

    std::string m_root;
};

Sources& Files()
{
    static Sources sources;
    return sources;
}

enum class Method { EngineLoop, EngineKernel, Cp };

void CopyWithEngine(const std::string& name, const std::string& destination, uint32_t flags)
{
    VInstance instance = FS_VOpenPlugin(kOpQuiet, 0, nullptr);
    FS_VSetDirectory(instance, (Files().Root() + "/from").c_str(), kOpQuiet);
    std::string entryName = name;
    FileEntry entry {};
    entry.size = sizeof entry;
    entry.name = entryName.data();
    FS_VGetFiles(instance, &entry, 1, destination.c_str(), kOpQuiet | flags, 0);
    FS_VClosePlugin(instance);
}

bool CopyWithCp(const std::string& name, const std::string& destination)
{
    std::string source = Files().Root() + "/from/" + name;
    const char* argv[] = { "cp", "-R", "--preserve=mode,timestamps", source.c_str(),
        destination.c_str(), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Copy(benchmark::State& state, const std::string& name, Method method)
{
    Files().Make(name);
    FS_VInitialize(nullptr, 0);
    std::string destination = Files().Root() + "/to/";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::create_directory(destination);
        state.ResumeTiming();
        if (method == Method::Cp) {
            if (!CopyWithCp(name, destination)) {
                state.SkipWithError("cp failed or cannot be started");
                break;
            }
        } else {
            CopyWithEngine(name, destination, method == Method::EngineKernel ? kOpApiCopy : 0);
        }
        state.PauseTiming();
        sync();
        if (!std::filesystem::exists(destination + name))
            state.SkipWithError("nothing was copied");
        std::filesystem::remove_all(destination);
        sync();
        state.ResumeTiming();
    }
    FS_VTerminate(0);
}

// Prints the ratios of the copies beside cp.
class RatioReporter : public TimeKeepingReporter {
public:
    void PrintRatios() const
    {
        std::printf("\nEngine time / cp time (below 1: the engine is faster)\n");
        for (const char* what : { "big", "tree" }) {
            for (const char* method : { "EngineLoop", "EngineKernel" }) {
                double engine = Time(std::string(method) + "/" + what);
                double cp = Time(std::string("Cp/") + what);
                if (engine > 0 && cp > 0)
                    std::printf("  %-13s %-5s %6.2f\n", method, what, engine / cp);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, Method> methods[] = { { "EngineLoop", Method::EngineLoop },
        { "EngineKernel", Method::EngineKernel }, { "Cp", Method::Cp } };
    for (const char* what : { "big", "tree" }) {
        for (const auto& [label, method] : methods) {
            std::string name = std::string(label) + "/" + what;
            Method chosen = method;
            std::string source = what;
            benchmark::RegisterBenchmark(name.c_str(),
                [source, chosen](benchmark::State& state) { Copy(state, source, chosen); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
