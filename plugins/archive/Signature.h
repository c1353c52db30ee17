// Looking for an archive's signature near the start of a file, where a
// self-extracting program may stand in front of the archive.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The first `limit` bytes of the source (fewer when it is shorter).
std::vector<uint8_t> ReadPrefix(ByteSource& source, size_t limit);
// The first offset below `end` that holds one of `firstBytes` and at which
// `match` holds; `match` gets the bytes from that offset to the end of
// `bytes`.
std::optional<uint64_t> FindFirst(const std::vector<uint8_t>& bytes, size_t end,
    std::string_view firstBytes, const std::function<bool(const uint8_t*, size_t)>& match);
