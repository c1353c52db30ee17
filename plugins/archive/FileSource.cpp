/*
 * Answers reads at any offset by copying from a window of up to 256 KiB. When a read starts
 * outside the window, the window is refilled from that offset. Reads close to each other then cost
 * no further system calls.
 */
#include "FileSource.h"

#include "vantor/Fs.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kWindow = 256 * 1024;

} // namespace

FileSource::FileSource(const std::string& path)
{
    m_handle = FsOpen(path.c_str(), kFsOpenExisting | kFsRead | kFsShareRead | kFsShareWrite, 0);
    if (m_handle < 0)
        return;
    int64_t end = FsSeek(m_handle, 0, kFsFromEnd);
    // A failed seek or an empty file gives size 0, and then every ReadAt returns 0.
    m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
}

FileSource::~FileSource()
{
    if (m_handle >= 0)
        FsClose(m_handle);
}

bool FileSource::Fill(uint64_t offset)
{
    m_window.resize(kWindow);
    m_windowStart = offset;
    size_t filled = 0;
    if (FsSeek(m_handle, static_cast<int64_t>(offset), kFsFromStart) >= 0) {
        while (filled < kWindow) {
            int got
                = FsRead(m_handle, m_window.data() + filled, static_cast<int>(kWindow - filled));
            if (got <= 0)
                break;
            filled += static_cast<size_t>(got);
        }
    }
    // The window shrinks to the bytes actually read, so near the end of the file it is shorter
    // than kWindow.
    m_window.resize(filled);
    return filled > 0;
}

size_t FileSource::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count && m_handle >= 0 && offset + done < m_size) {
        uint64_t at = offset + done;
        if (at < m_windowStart || at >= m_windowStart + m_window.size()) {
            if (!Fill(at))
                break;
        }
        size_t inWindow = static_cast<size_t>(at - m_windowStart);
        // With a window that starts at 0 and holds 262144 bytes, a read of 10 bytes at 262140
        // takes 4 bytes here. It then refills at 262144 for the other 6.
        size_t piece = std::min(count - done, m_window.size() - inWindow);
        std::memcpy(out + done, m_window.data() + inWindow, piece);
        done += piece;
    }
    return done;
}
