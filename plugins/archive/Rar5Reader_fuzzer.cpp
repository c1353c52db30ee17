// Feeds arbitrary bytes to the RAR 5 reader, behind a marker so that every
// input is walked as RAR 5 headers.
#include "RarFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes = { 'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00 };
    bytes.insert(bytes.end(), data, data + size);
    MemorySource source(bytes);
    WalkRar5(source, 0);
    return 0;
}
