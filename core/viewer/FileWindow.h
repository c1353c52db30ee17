// FileWindow: the viewer's one window of 64 KiB over a file of any size.
//
// Drawing, moving and the viewer's own look-ups read the file through it;
// the window is re-read when a position outside it is asked for, so memory
// stays the same whatever the file's size. The size is learned once per key
// press, redraw or search chunk (Refresh), not per byte: a file that grows
// or shrinks shows it at the next Refresh, which also drops the window so
// that rewritten bytes are read again.
#pragma once

#include <cstdint>
#include <memory>

class FileWindow {
public:
    // The span of the file held, and where it starts: a multiple of it.
    static constexpr int64_t kSpan = 65536;
    // A few bytes more are read, so that a character cut by the span's end
    // is read whole without moving the window.
    static constexpr int64_t kSlack = 8;

    // Reads through `handle`, which the caller owns and keeps open.
    explicit FileWindow(int handle);

    // False when the buffer could not be had.
    bool Valid() const { return m_buffer != nullptr; }
    int Handle() const { return m_handle; }

    // Learns the file's size. A file that reports no size (as under /proc)
    // is measured by reading it, up to kMeasureLimit bytes.
    int64_t Refresh();
    int64_t Size() const { return m_size; }

    // The byte at `pos`; -1 outside the file or when it cannot be read.
    int At(int64_t pos)
    {
        int64_t rel = pos - m_start;
        if (rel >= 0 && rel < m_length)
            return m_buffer[rel];
        return Load(pos);
    }
    // The bytes held from `pos` on, after moving the window there when
    // needed; `count` is how many (0, and null, at the end of the file).
    const uint8_t* Span(int64_t pos, int64_t* count);
    // The bytes held before `end`, after moving the window to hold the byte
    // at end - 1: they are [end - count, end), and the pointer is to the
    // first of them (null, and `count` 0, when end - 1 is outside the file).
    const uint8_t* SpanBefore(int64_t end, int64_t* count);

    static constexpr int64_t kMeasureLimit = int64_t { 1 } << 24;

private:
    int Load(int64_t pos);
    void Drop() { m_length = 0; }
    int64_t Measure();

    int m_handle;
    int64_t m_size = 0;
    int64_t m_start = 0;
    int64_t m_length = 0; // valid bytes from m_start, never past m_size
    std::unique_ptr<uint8_t[]> m_buffer;
};
