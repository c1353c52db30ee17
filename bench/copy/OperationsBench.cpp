// Copies and moves as a user makes them: F5 or F6 in the real vantor, from
// the acceptance of the destination until the other panel lists the copy
// (the size count before the copy, the copy, and both panels read again),
// beside `cp -a` and `mv` on the same files in the same run.
//
//   operations_bench [runs]      default 5 (each after one uncounted run)
//   VANTOR_PROGRAM=path          measure that build of the program instead
//
// The files are made in /dev/shm (tmpfs); the move goes from there to
// /tmp, which must be another file system for that row to mean anything.
// A sparse file's copy is also checked for its holes: the blocks it takes
// are printed beside the source's and cp's copy's.
#include "DistinctFile.h"
#include "OperationBench.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSmallFiles = 10'000;
constexpr int kDirectories = 5'000;
constexpr size_t kSmallSize = 4096;
constexpr off_t kBigSize = off_t { 1 } << 30;

void MakeBigFile(const std::string& path) { MakeDistinctFile(path, kBigSize); }

// The sparse file: this much data at its start, its middle and its end.
constexpr size_t kSparseData = size_t { 1 } << 20;

void WriteFile(const std::string& path, const std::string& data)
{
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
        std::perror(path.c_str());
    if (fd >= 0)
        close(fd);
}

void MakeFiles(const std::string& path)
{
    mkdir(path.c_str(), 0755);
    std::string data(kSmallSize, 'x');
    for (int i = 0; i < kSmallFiles; ++i)
        WriteFile(path + "/f" + std::to_string(i), data);
}

void MakeDirectories(const std::string& path)
{
    mkdir(path.c_str(), 0755);
    std::string data(kSmallSize, 'y');
    for (int i = 0; i < kDirectories; ++i) {
        std::string dir = path + "/d" + std::to_string(i);
        mkdir(dir.c_str(), 0755);
        WriteFile(dir + "/a", data);
        WriteFile(dir + "/b", data);
    }
}

void MakeSparseFile(const std::string& path)
{
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    std::string data(kSparseData, 's');
    for (off_t at : { off_t { 0 }, kBigSize / 2, kBigSize - off_t { kSparseData } }) {
        if (pwrite(fd, data.data(), data.size(), at) != static_cast<ssize_t>(data.size()))
            std::perror("writing the sparse file");
    }
    close(fd);
}

std::string Allocated(const std::string& path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        return "missing";
    return std::to_string(info.st_blocks * 512 / 1024 / 1024) + " MiB";
}

struct Work {
    const char* label;
    const char* key; // F5 or F6
    std::string name; // the entry, as a panel shows it
    std::function<void(const std::string&)> make;
};

// Runs one row on `program`, whose panels show `source` and `target`.
bench::Row RunRow(bench::Program& program, const Work& work, const std::string& source,
    const std::string& target, int runs)
{
    bool moving = std::string(work.key) == "F6";
    std::string entry = work.name[0] == '/' ? work.name.substr(1) : work.name;
    std::string from = source + "/" + entry;
    bench::Row row;
    row.work = work.label;
    row.peer = std::string(moving ? "mv " : "cp -a ") + "SOURCE TARGET/";
    row.peerMissing = !bench::Installed(moving ? "mv" : "cp");
    std::string oursBlocks, theirBlocks;
    auto prepare = [&] {
        if (access(from.c_str(), F_OK) != 0)
            work.make(from);
        bench::Empty(target);
        sync();
        return program.Reread(work.name, work.name);
    };
    auto ours = [&] {
        bench::Cost cost = program.CopyOrMove(work.key, work.name);
        oursBlocks = Allocated(target + "/" + entry);
        return cost;
    };
    auto theirs = [&] {
        std::vector<std::string> argv { "cp", "-a", from, target + "/" };
        if (moving)
            argv = { "mv", from, target + "/" };
        bench::Cost cost = bench::TimeCommand(argv);
        theirBlocks = Allocated(target + "/" + entry);
        return cost;
    };
    if (!bench::Measure(row, runs, prepare, ours, theirs))
        row.ours.clear();
    if (entry == "sparse.bin")
        row.note = "allocated: source " + Allocated(from) + ", vantor's copy " + oursBlocks
            + ", cp's copy " + theirBlocks;
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::Scratch shm("/dev/shm");
    bench::Scratch disk("/tmp");
    if (shm.Path().empty() || disk.Path().empty()) {
        std::fprintf(stderr, "cannot make directories in /dev/shm and /tmp\n");
        return 1;
    }
    struct stat shmInfo {
    }, diskInfo {};
    stat(shm.Path().c_str(), &shmInfo);
    stat(disk.Path().c_str(), &diskInfo);
    std::string source = shm.Make("src");
    std::vector<bench::Row> rows;
    {
        bench::Program program(source, shm.Make("dst"));
        if (!program.Start())
            return 1;
        const Work copies[] = {
            { "F5 of 10,000 files of 4 KiB, tmpfs to tmpfs", "F5", "/files", MakeFiles },
            { "F5 of 5,000 directories of 2 files, tmpfs", "F5", "/dirs", MakeDirectories },
            { "F5 of one 1 GiB file, tmpfs", "F5", "big.bin", MakeBigFile },
            { "F5 of a sparse 1 GiB file (3 MiB data), tmpfs", "F5", "sparse.bin", MakeSparseFile },
        };
        for (const Work& work : copies) {
            rows.push_back(RunRow(program, work, source, shm.Path() + "/dst", runs));
            bench::Empty(shm.Path() + "/dst");
        }
    }
    std::filesystem::remove_all(source);
    {
        std::string moved = shm.Make("moved");
        bench::Program program(moved, disk.Make("dst"));
        if (!program.Start())
            return 1;
        Work move { "F6 of 10,000 files of 4 KiB, tmpfs to /tmp", "F6", "/files", MakeFiles };
        rows.push_back(RunRow(program, move, moved, disk.Path() + "/dst", runs));
        if (shmInfo.st_dev == diskInfo.st_dev)
            rows.back().note = "/dev/shm and /tmp share a file system: this is a rename";
    }
    bench::PrintTable(rows);
    return 0;
}
