// Folder sizes as a user counts them: Ctrl+Q in the real vantor, from the
// key until the window shows the totals with its OK button, beside `du -s`
// on the same directory in the same run; and the bytes the program wrote
// to the terminal for one count, which is what a slow connection pays.
//
//   size_bench [runs] [directory...]   default 5; /usr and a tree of
//                                      5,000 directories of 2 files
//   VANTOR_PROGRAM=path                measure that build of the program
#include "OperationBench.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDirectories = 5'000;

void MakeTree(const std::string& path)
{
    mkdir(path.c_str(), 0755);
    std::string data(4096, 'z');
    for (int i = 0; i < kDirectories; ++i) {
        std::string dir = path + "/d" + std::to_string(i);
        mkdir(dir.c_str(), 0755);
        for (const char* name : { "/a", "/b" }) {
            int fd = open((dir + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (fd < 0 || write(fd, data.data(), data.size()) != 4096)
                std::perror("writing the tree");
            if (fd >= 0)
                close(fd);
        }
    }
}

bench::Row CountRow(const std::string& directory, int runs)
{
    std::filesystem::path path(directory);
    std::string parent = path.parent_path().string();
    std::string name = "/" + path.filename().string();
    bench::Row row;
    row.work = "Ctrl+Q on " + directory;
    row.peer = "du -s DIRECTORY";
    row.peerMissing = !bench::Installed("du");
    bench::Program program(parent, parent);
    if (!program.Start() || !program.Seek(name))
        return row;
    size_t written = 0;
    auto ours = [&] {
        size_t before = program.S().Output().size();
        bench::Cost cost = program.CountSize();
        written = program.S().Output().size() - before;
        return cost;
    };
    auto theirs = [&] { return bench::TimeCommand({ "du", "-s", directory }); };
    if (!bench::Measure(
            row, runs, [] { return true; }, ours, theirs))
        row.ours.clear();
    row.note = "bytes written to the terminal for the last count: " + std::to_string(written);
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::Scratch shm("/dev/shm");
    std::vector<std::string> directories;
    for (int i = 2; i < argc; ++i)
        directories.emplace_back(argv[i]);
    if (directories.empty()) {
        if (shm.Path().empty()) {
            std::fprintf(stderr, "cannot make a directory in /dev/shm\n");
            return 1;
        }
        MakeTree(shm.Path() + "/tree");
        directories = { "/usr", shm.Path() + "/tree" };
    }
    std::vector<bench::Row> rows;
    for (const std::string& directory : directories)
        rows.push_back(CountRow(directory, runs));
    bench::PrintTable(rows);
    return 0;
}
