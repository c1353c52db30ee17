/*
 * Reads and writes whole files in binary mode, and makes repeatable test data.
 */
#include "Files.h"

#include <fstream>
#include <iterator>

namespace testkit {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream state after flush also reflects a failed open or a failed write.
    return static_cast<bool>(out.flush());
}

std::string VaryingBytes(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& b : bytes) {
        // A linear congruential step from a fixed seed; the cast keeps bits 16 to 23 of the state,
        // so every call yields the same bytes.
        x = x * 1103515245 + 12345;
        b = static_cast<char>(x >> 16);
    }
    return bytes;
}

} // namespace testkit
