// Memory for the line records of a text, taken in blocks (ByteBlock), so
// that the large ones come in huge pages: the records of a file of a
// million lines fill sixteen megabytes, and faulting them in page by page
// took longer than reading the file.
#pragma once

#include "platform/ByteBlock.h"

#include <memory_resource>
#include <vector>

class BlockResource : public std::pmr::memory_resource {
private:
    struct Taken {
        void* data; // aligned as asked, within the block
        ByteBlock block;
    };

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* data, size_t bytes, size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

    std::vector<Taken> m_taken;
};
