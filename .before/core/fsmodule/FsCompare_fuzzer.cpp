// Names from the file system are any bytes: their order must stay a strict
// one (equal only when the bytes are, the same both ways round), and every
// sort mode must read only what the entries hold.
#include "fsmodule/FsCompare.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string first = input.substr(0, split);
    std::string second = split == std::string::npos ? "" : input.substr(split + 1);
    second.resize(second.find('\0') == std::string::npos ? second.size() : second.find('\0'));
    int order = FsCompareNames(first.c_str(), second.c_str());
    if ((order == 0) != (first == second)
        || FsCompareNames(second.c_str(), first.c_str()) != -order)
        abort();
    FileEntry a {};
    FileEntry b {};
    a.name = first.data();
    b.name = second.data();
    a.description = b.secondText = second.data();
    for (int mode = -1; mode <= 10; ++mode) {
        if (FsCompare(&a, &b, mode) != -FsCompare(&b, &a, mode))
            abort();
    }
    return 0;
}
