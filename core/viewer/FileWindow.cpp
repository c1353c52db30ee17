#include "viewer/FileWindow.h"

#include "platform/FsCore.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <new>

FileWindow::FileWindow(int handle)
    : m_handle(handle)
    , m_buffer(new (std::nothrow) uint8_t[kSpan + kSlack])
{ }

int64_t FileWindow::Refresh()
{
    int64_t size = FsGetSize(m_handle);
    if (size == 0)
        size = Measure();
    if (size < 0)
        size = 0;
    // Bytes that were rewritten in place cannot be told from the size; a
    // window read before this key press is read again.
    Drop();
    m_size = size;
    return m_size;
}

// Reads the file through to its end, through the window's own buffer.
int64_t FileWindow::Measure()
{
    if (!Valid())
        return 0;
    int64_t total = 0;
    while (total < kMeasureLimit) {
        int got = FsReadAt(m_handle, total, m_buffer.get(), static_cast<int>(kSpan));
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

int FileWindow::Load(int64_t pos)
{
    if (pos < 0 || pos >= m_size || !Valid())
        return -1;
    m_start = pos / kSpan * kSpan;
    int got = FsReadAt(m_handle, m_start, m_buffer.get(), static_cast<int>(kSpan + kSlack));
    m_length = std::clamp<int64_t>(std::min<int64_t>(got, m_size - m_start), 0, kSpan + kSlack);
    int64_t rel = pos - m_start;
    return rel < m_length ? m_buffer[rel] : -1;
}

const uint8_t* FileWindow::Span(int64_t pos, int64_t* count)
{
    *count = 0;
    if (At(pos) < 0)
        return nullptr;
    int64_t rel = pos - m_start;
    *count = m_length - rel;
    return m_buffer.get() + rel;
}

const uint8_t* FileWindow::SpanBefore(int64_t end, int64_t* count)
{
    *count = 0;
    if (At(end - 1) < 0)
        return nullptr;
    *count = end - m_start;
    return m_buffer.get();
}
