// Feeds arbitrary bytes to the bzip2 recognition, and their text as a file
// name to the derivation of the member's name.
#include "CompressedHeader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source({ data, size });
    IsBzip2(source);
    MemberName(kBzip2Format, std::string_view(reinterpret_cast<const char*>(data), size), "");
    return 0;
}
