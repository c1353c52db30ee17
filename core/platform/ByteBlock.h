// A block of bytes that never moves. A large block is mapped in huge pages
// where the kernel offers them: filling a hundred megabytes (a text read
// in, a directory's listing) then costs a few dozen page faults instead of
// tens of thousands, which on some machines takes longer than the work.
#pragma once

#include <cstddef>

class ByteBlock {
public:
    ByteBlock() = default;
    // Room for `size` bytes (their values undefined); throws std::bad_alloc.
    static ByteBlock Allocate(size_t size);

    ByteBlock(ByteBlock&& other) noexcept;
    ByteBlock& operator=(ByteBlock&& other) noexcept;
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;
    ~ByteBlock();

    char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void Release();

    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0; // bytes mapped, or 0 for a block from new[]
};
