/*
 * Every read first checks m_ok and the bytes left. Once one read fails, all later reads return 0
 * or empty and no longer move the position.
 */
#include "ByteCursor.h"

uint64_t ByteCursor::Take(size_t width)
{
    if (!m_ok || Left() < width) {
        m_ok = false;
        return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(m_data[m_position + i]) << (8 * i);
    m_position += width;
    return value;
}

uint64_t ByteCursor::Vint()
{
    uint64_t value = 0;
    // At most ten bytes are read; running out of data, or a tenth byte whose high bit is still
    // set, fails the cursor.
    for (int shift = 0; shift < 70; shift += 7) {
        if (!m_ok || Left() == 0)
            break;
        uint8_t byte = m_data[m_position++];
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
    m_ok = false;
    return 0;
}

std::string ByteCursor::Bytes(size_t count)
{
    if (!m_ok || Left() < count) {
        m_ok = false;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(m_data.data() + m_position), count);
    m_position += count;
    return text;
}

void ByteCursor::Skip(uint64_t count)
{
    if (!m_ok || Left() < count) {
        m_ok = false;
        return;
    }
    m_position += static_cast<size_t>(count);
}
