// Synchronized output: frames shown whole.
#include "FrameGate.h"

#include <utility>

namespace e2e {
namespace {

// Feed splits the program's output into what may be shown now and what stays in m_held: bytes
// outside a frame pass at once, a begun frame waits for its end marker, and a tail that could
// start a begin marker waits for the next call. Expire and Release empty the hold, Expire only
// once the frame is at least the hold limit old.
constexpr std::string_view kBegin = "\x1b[?2026h";
constexpr std::string_view kEnd = "\x1b[?2026l";

// How many bytes at the end of `text` could start `marker`.
size_t PartialMarker(std::string_view text, std::string_view marker)
{
    // Tries lengths from one short of the marker down, since a whole marker would already have
    // been found; "x\x1b[?20" keeps its last six bytes.
    for (size_t length = std::min(text.size(), marker.size() - 1); length > 0; --length) {
        if (text.substr(text.size() - length) == marker.substr(0, length))
            return length;
    }
    return 0;
}

} // namespace

std::string FrameGate::Feed(std::string_view bytes, Clock::time_point now)
{
    m_held.append(bytes);
    std::string shown;
    for (;;) {
        if (m_inFrame) {
            size_t end = m_held.find(kEnd);
            if (end == std::string::npos)
                break;
            // The frame goes out whole, both markers included.
            shown.append(m_held, 0, end + kEnd.size());
            m_held.erase(0, end + kEnd.size());
            m_inFrame = false;
            continue;
        }
        size_t begin = m_held.find(kBegin);
        if (begin == std::string::npos) {
            size_t keep = PartialMarker(m_held, kBegin);
            shown.append(m_held, 0, m_held.size() - keep);
            m_held.erase(0, m_held.size() - keep);
            break;
        }
        shown.append(m_held, 0, begin);
        // The begin marker stays in m_held, so the frame is later shown with it.
        m_held.erase(0, begin);
        m_inFrame = true;
        m_frameStart = now;
    }
    return shown;
}

std::string FrameGate::Expire(Clock::time_point now)
{
    if (!m_inFrame || now - m_frameStart < kHoldLimit)
        return {};
    return Release();
}

std::string FrameGate::Release()
{
    m_inFrame = false;
    return std::exchange(m_held, {});
}

} // namespace e2e
