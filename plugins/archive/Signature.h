// Looking for an archive's signature near the start of a file, where a
// self-extracting program may stand in front of the archive.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The first `limit` bytes of the source (fewer when it is shorter).
std::vector<uint8_t> ReadPrefix(ByteSource& source, size_t limit);
// The first offset below `end` at which `match` holds; `match` gets the
// bytes from that offset to the end of `bytes`.
std::optional<uint64_t> FindFirst(const std::vector<uint8_t>& bytes, size_t end,
    const std::function<bool(const uint8_t*, size_t)>& match);
