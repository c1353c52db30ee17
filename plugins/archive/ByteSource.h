// Random access to the bytes of an archive, for the header readers.
//
// Readers ask for a range and get what exists of it: a read past the end
// comes back short, never with bytes that are not in the file. Every length
// a reader takes from a header goes through here or through ByteCursor, so
// a hostile length can never reach outside the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies at most `count` bytes from `offset`; the number copied.
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;

    bool ReadExact(uint64_t offset, void* buffer, size_t count)
    {
        return ReadAt(offset, buffer, count) == count;
    }
};

// Bytes already in memory (tests, fuzzing, a header read whole).
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> data)
        : m_data(data)
    { }
    uint64_t Size() const override { return m_data.size(); }
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;

private:
    std::span<const uint8_t> m_data;
};
