// Reads little-endian fields one after another from a header held in
// memory. A field that would reach past the end yields 0 and marks the
// cursor failed, so a parser checks Ok() once after a run of fields instead
// of testing every length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> data)
        : m_data(data)
    { }

    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    uint64_t U64() { return Take(8); }
    // The variable-length number of RAR 5: seven bits a byte, the lowest
    // group first, at most ten bytes.
    uint64_t Vint();
    std::string Bytes(size_t count);
    void Skip(uint64_t count);

    bool Ok() const { return m_ok; }
    size_t Position() const { return m_position; }
    size_t Left() const { return m_data.size() - m_position; }

private:
    uint64_t Take(size_t width);

    std::span<const uint8_t> m_data;
    size_t m_position = 0;
    bool m_ok = true;
};

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t Le64(const uint8_t* p)
{
    return Le32(p) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}
