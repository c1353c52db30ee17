// Reading what the go-to dialog was given.
#include "viewer/GoToText.h"

#include <gtest/gtest.h>

namespace {

TEST(GoToText, LinesHexadecimalLinesAndPercentages)
{
    struct Case {
        const char* text;
        GoToTarget::Kind kind;
        int64_t value;
    } cases[] = {
        { "25", GoToTarget::Line, 25 },
        { " 7 ", GoToTarget::Line, 7 },
        { "10h", GoToTarget::Line, 16 },
        { "1fH", GoToTarget::Line, 31 },
        { "0x10h", GoToTarget::Line, 16 },
        { "h", GoToTarget::Line, 0 },
        { "50%", GoToTarget::Percent, 50 },
        { "100%", GoToTarget::Percent, 100 },
        { "150%", GoToTarget::Percent, 0 },
        { "-5%", GoToTarget::Percent, 0 },
        { "", GoToTarget::Line, 0 },
        { "line", GoToTarget::Line, 0 },
        { "99999999999999999999999", GoToTarget::Line, INT64_MAX },
    };
    // Kind and value are checked for every case, and the text is streamed so a failure names its
    // case.
    for (const auto& c : cases) {
        GoToTarget target = GoToTarget::Parse(c.text);
        EXPECT_EQ(target.kind, c.kind) << c.text;
        EXPECT_EQ(target.value, c.value) << c.text;
    }
}

TEST(GoToText, NumbersNeedADigit)
{
    EXPECT_FALSE(ParsedNumber::Read("", 10).ok);
    // "UTF-8" has digits, but not at the start: reading stops at 'U' with no digit consumed.
    EXPECT_FALSE(ParsedNumber::Read("UTF-8", 10).ok);
    EXPECT_FALSE(ParsedNumber::Read("-", 10).ok);
    // Reading stops at the blank, so the words after a code page number are ignored and the number
    // is still read.
    EXPECT_TRUE(ParsedNumber::Read("866 Russian", 10).ok);
    EXPECT_EQ(ParsedNumber::Read("866 Russian", 10).value, 866);
}

} // namespace
