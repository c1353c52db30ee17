// Feeds arbitrary bytes to the readers of RAR 1.3 to 4: recognition, then the walk
// from wherever recognition found the archive, and the walk of the old or the 1.5 format from the
// first byte as well, so that the fuzzer need not find a signature first.
#include "RarFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source({ data, size });
    RarFormat format;
    ReadArchive(format, source);
    format.Walk(source, Recognition { 0, size % 2 == 0 ? RarFormat::kOld : RarFormat::kRar15 });
    return 0;
}
