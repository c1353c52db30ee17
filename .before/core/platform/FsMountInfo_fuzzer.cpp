// The mount table parser on arbitrary text.
#include "platform/FsMountInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Feeds the same bytes to the table parser, the mount filter and the label decoder. Results are
// discarded, so only crashes and sanitizer reports count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const FsMount& mount : FsParseMountInfo(text))
        FsIsUserMount(mount);
    FsDecodeLabel(text);
    return 0;
}
