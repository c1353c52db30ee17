// TextModel: the lines of a file as the viewer sees them, in one code page.
//
// A line ends at LF, at CR LF (one line end) or at a CR not followed by LF.
// A line that runs on without one is broken as well, so that no walk over
// the text reads without bound (a file of 10 GiB without a line end opens
// and ends at once): where at least kLongLine bytes have passed since the
// last line end, each multiple of kLongLine in the file is the start of a
// new line (moved on to the next character's start when it falls inside
// one). Walking forwards and looking backwards agree on every line start,
// so moving up and down always lands where drawing begins a row.
//
// UTF-16 units start at positions of one parity, the `phase`: the parity of
// the viewer's top, which keypad + and - change by one byte.
#pragma once

#include "viewer/TextCodec.h"

#include <cstdint>

class FileWindow;

class TextModel {
public:
    static constexpr int64_t kLongLine = 32768;

    TextModel(FileWindow& file, const TextCodec& codec, int64_t phase)
        : m_file(file)
        , m_codec(codec)
        , m_phase(phase & 1)
    { }

    FileWindow& File() const { return m_file; }
    const TextCodec& Codec() const { return m_codec; }
    int64_t Phase() const { return m_phase; }
    int Unit() const { return m_codec.Unit(); }

    // The last line start at or before `pos` (0 when there is none).
    int64_t LineStartAtOrBefore(int64_t pos) const;
    // Where the break of a long line near multiple `multiple` falls: the
    // first character start at or after it.
    int64_t BreakNear(int64_t multiple) const;
    // Where the next break after `pos` falls, when the last line end before
    // it ended at `lastEnd` (the position of its last byte; -1 for the
    // start of the file).
    int64_t NextBreak(int64_t pos, int64_t lastEnd) const;
    // The last byte of the last line end before `pos` within `reach`
    // bytes; -1 for the start of the file, or `kNone` when there is none.
    int64_t LastLineEnd(int64_t pos, int64_t reach) const;

    static constexpr int64_t kNone = INT64_MIN;

private:
    // The position of the last LF or CR unit in [low, pos), or kNone.
    int64_t LastEndUnit(int64_t pos, int64_t low) const;
    int64_t LastEndByte(int64_t pos, int64_t low) const;
    int64_t Aligned(int64_t pos) const { return pos - ((pos - m_phase) & (Unit() - 1)); }

    FileWindow& m_file;
    const TextCodec& m_codec;
    int64_t m_phase;
};
