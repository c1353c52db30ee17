// Frames begun and not finished are held back; everything else shows at once.
#include "FrameGate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Drives a FrameGate with scripted feeds and compares each call's return: whole frames pass,
// frames and markers split across feeds wait until complete, and an open frame comes out through
// Expire at the hold limit or through Release.
constexpr const char* kBegin = "\x1b[?2026h";
constexpr const char* kEnd = "\x1b[?2026l";

std::string Frame(const std::string& body) { return kBegin + body + kEnd; }

struct GateCase {
    const char* what;
    std::vector<std::string> feeds;
    // Parallel to feeds: shown[i] is what Feed returns for feeds[i].
    std::vector<std::string> shown; // after each feed
};

TEST(FrameGateTest, ShowsOnlyWholeFrames)
{
    const std::string frame = Frame("ab");
    // "\x1b[?25" is held by nothing because no tail of it starts the begin marker, where '0'
    // follows "\x1b[?2". The open second frame's ten bytes are the marker and "ab".
    const GateCase cases[] = {
        { "plain output", { "hello", "\r\n" }, { "hello", "\r\n" } },
        { "a frame in one piece", { "x" + frame + "y" }, { "x" + frame + "y" } },
        { "a frame in two pieces", { "x" + std::string(kBegin) + "a", "b" + std::string(kEnd) },
            { "x", frame } },
        { "a marker cut in two", { std::string("x\x1b[?20"), "26hab" + std::string(kEnd) + "z" },
            { "x", frame + "z" } },
        { "two frames, the second open", { frame + frame.substr(0, 10) }, { frame } },
        { "a sequence that starts no marker", { "\x1b[?25", "l" }, { "\x1b[?25", "l" } },
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameGate gate;
        for (size_t i = 0; i < c.feeds.size(); ++i)
            EXPECT_EQ(gate.Feed(c.feeds[i]), c.shown[i]) << "feed " << i;
    }
}

TEST(FrameGateTest, AFrameLeftOpenShowsAfterTheHoldLimitOrAtTheEnd)
{
    auto start = FrameGate::Clock::now();
    FrameGate gate;
    EXPECT_EQ(gate.Feed(std::string(kBegin) + "half", start), "");
    EXPECT_EQ(gate.Expire(start + FrameGate::kHoldLimit / 2), "");
    // Exactly the limit releases, as Expire holds only while the age is under it.
    EXPECT_EQ(gate.Expire(start + FrameGate::kHoldLimit), std::string(kBegin) + "half");
    EXPECT_FALSE(gate.Holding());

    FrameGate ended;
    ended.Feed(std::string(kBegin) + "cut", start);
    // Release hands over an open frame whatever its age.
    EXPECT_EQ(ended.Release(), std::string(kBegin) + "cut");
}

} // namespace
} // namespace e2e
