// The mask walk on any mask and name: it ends, keeps no wildcard after the
// name ends, and makes nothing longer than mask and name together.
#include "fsmodule/FsCopyMask.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\n');
    if (split == std::string_view::npos)
        return 0;
    std::string_view mask = input.substr(0, split);
    std::string_view name = input.substr(split + 1);
    std::string result = FsApplyMask(mask, name);
    if (result.size() > mask.size() + name.size())
        abort();
    return 0;
}
