// Feeds arbitrary bytes to the ACE reader: recognition, then the walk
// from wherever recognition found the archive, and the walk from the first
// byte as well, so that the fuzzer need not find a signature first.
#include "AceFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source({ data, size });
    AceFormat format;
    ReadArchive(format, source);
    format.Walk(source, Recognition { 0, 0 });
    return 0;
}
