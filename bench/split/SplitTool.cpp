// The splitter's work from the command line, for timing it beside `split`
// and `cat` on the same files:
//
//   split_tool split FILE BASE PIECE-SIZE    pieces BASE.000, BASE.001, ...
//   split_tool join OUTPUT INPUT...          the inputs, in order, into OUTPUT
//
// Exit status 0 when the work went well, 1 with a line on stderr when not.
#include "PieceWork.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Nobody watches: the work runs to its end.
class Unwatched : public filesplit::Progress {
public:
    void Begin(const std::string&, const std::string&, uint64_t) override { }
    bool Advance(uint64_t) override { return true; }
};

int Report(const filesplit::Outcome& outcome)
{
    if (outcome.failure == filesplit::Failure::None)
        return 0;
    std::fprintf(stderr, "failed (%d) on %s, error %d\n", static_cast<int>(outcome.failure),
        outcome.path.c_str(), outcome.error);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Unwatched progress;
    if (argc == 5 && std::strcmp(argv[1], "split") == 0) {
        uint64_t pieceSize = std::strtoull(argv[4], nullptr, 10);
        return Report(filesplit::Split({ argv[2], argv[3], pieceSize, 0 }, progress));
    }
    if (argc >= 4 && std::strcmp(argv[1], "join") == 0)
        return Report(
            filesplit::Join(std::vector<std::string>(argv + 3, argv + argc), argv[2], progress));
    std::fprintf(stderr, "usage: split_tool split FILE BASE SIZE | join OUTPUT INPUT...\n");
    return 2;
}
