// The launcher: hands its command line to VMain and returns its result.
//
// The first argument becomes the launcher's real path, so that a launcher
// reached through PATH or a symbolic link still finds its program directory.
#include "vantor/VMain.h"

#include <climits>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char* self = realpath("/proc/self/exe", nullptr);
    if (self != nullptr && !args.empty())
        args[0] = self;
    args.push_back(nullptr);
    int result = VMain(argc, args.data());
    free(self);
    return result;
}
