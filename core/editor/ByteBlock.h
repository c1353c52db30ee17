// The bytes a text was read into. A large block is mapped in huge pages
// where the kernel offers them: reading a file of a hundred megabytes then
// costs a few dozen page faults instead of tens of thousands, which is most
// of the time loading took.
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
