#include "editor/BlockResource.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

// Small and large blocks (the large ones mapped), at the alignments a pool
// asks for its chunks, are aligned as asked and fully usable.
TEST(BlockResourceTest, BlocksAreAlignedAsAskedAndUsable)
{
    struct Case {
        size_t bytes;
        size_t alignment;
    };
    const Case cases[]
        = { { 24, 8 }, { 8192, 16 }, { 122888, 8192 }, { 3 << 20, 65536 }, { 16 << 20, 4096 } };
    BlockResource resource;
    for (const Case& c : cases) {
        void* data = resource.allocate(c.bytes, c.alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % c.alignment, 0u) << c.bytes;
        std::memset(data, 0x5a, c.bytes);
        resource.deallocate(data, c.bytes, c.alignment);
    }
}
