/*
 * Reads the head of a source and scans it for a signature. ReadPrefix caps the read at a limit and
 * trims the buffer to what ReadAt delivered. FindFirst runs the matcher only at offsets whose byte
 * could begin a signature and returns the first offset that matches.
 */
#include "Signature.h"

#include <algorithm>

std::vector<uint8_t> ReadPrefix(ByteSource& source, size_t limit)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(limit, source.Size())));
    bytes.resize(source.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}

std::optional<uint64_t> FindFirst(const std::vector<uint8_t>& bytes, size_t end,
    std::string_view firstBytes, const std::function<bool(const uint8_t*, size_t)>& match)
{
    end = std::min(end, bytes.size());
    for (size_t i = 0; i < end; ++i) {
        // Only offsets that start like a signature are tried.
        if (firstBytes.find(static_cast<char>(bytes[i])) != std::string_view::npos
            && match(bytes.data() + i, bytes.size() - i))
            return i;
    }
    return std::nullopt;
}
