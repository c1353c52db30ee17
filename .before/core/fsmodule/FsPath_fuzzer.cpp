// Paths typed by the user: the normal form is absolute, has no empty, "."
// or ".." steps, stays the same when formed again, and its parents lead to
// the root.
#include "fsmodule/FsPath.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsNormal(const std::string& path)
{
    if (path == "/")
        return true;
    std::string marked = path + "/";
    return path.front() == '/' && marked.find("//") == std::string::npos
        && marked.find("/./") == std::string::npos && marked.find("/../") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view directory = input.substr(0, split);
    std::string_view name = split == std::string_view::npos ? "" : input.substr(split + 1);
    std::string normal = FsPath::Normal(FsPath::Join(directory, name));
    if (!IsNormal(normal) || FsPath::Normal(normal) != normal)
        abort();
    int steps = 0;
    for (std::string up = normal; up != "/"; up = FsPath::Parent(up)) {
        if (up.empty() || !normal.starts_with(up) || ++steps > static_cast<int>(size) + 1)
            abort();
    }
    return 0;
}
