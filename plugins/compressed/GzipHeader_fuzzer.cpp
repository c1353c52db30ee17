// Feeds arbitrary bytes to the gzip header reader and the member name it
// leads to.
#include "CompressedHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source({ data, size });
    if (IsGzip(source)) {
        std::optional<CompressedMember> member = ReadGzipHeader(source);
        if (member)
            MemberName(kGzipFormat, "archive.tgz", member->storedName);
    }
    return 0;
}
