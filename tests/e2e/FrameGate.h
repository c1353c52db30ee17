// Holds back a frame the program has begun and not yet finished, as a
// terminal that knows synchronized output (mode 2026) does: the program
// brackets each frame with "CSI ? 2026 h" and "CSI ? 2026 l", and what lies
// between is shown only once the frame is complete. So a read of the
// screen never sees half of one frame over the rest of the one before.
//
// A frame that stays open longer than the hold limit is let through, as
// terminals do, so a program that dies mid-frame still shows what it drew.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace e2e {

class FrameGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kHoldLimit { 2000 };

    // Takes output; returns what may be shown now, in order.
    std::string Feed(std::string_view bytes, Clock::time_point now = Clock::now());
    // Lets an open frame through once it is older than the hold limit.
    std::string Expire(Clock::time_point now = Clock::now());
    // Everything held, at once (the output has ended).
    std::string Release();
    bool Holding() const { return !m_held.empty(); }

private:
    std::string m_held; // from the start of an open frame, or a partial marker
    bool m_inFrame = false;
    Clock::time_point m_frameStart;
};

} // namespace e2e
