/*
 * Copies only what lies before the span's end; an offset at or past the end copies nothing.
 */
#include "ByteSource.h"

#include <algorithm>
#include <cstring>

size_t MemorySource::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    if (offset >= m_data.size() || count == 0)
        return 0;
    size_t available = std::min<uint64_t>(count, m_data.size() - offset);
    std::memcpy(buffer, m_data.data() + offset, available);
    return available;
}
