// FormatNumber: digits, separators, suffixes and alignment.
#include "vantor/Util.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
    int width;
    uint64_t value;
    int flags;
    const char* text; // null: nothing fits
};

constexpr int kBoth = kNumberSeparators | kNumberRightAlign;
// All 64 bits set: three divisions leave 17179869183, which with commas and G is 15 characters, so
// width 14 is too narrow.
constexpr uint64_t kLargest = ~uint64_t { 0 };

TEST(FormatNumberTest, WritesDigitsSeparatorsSuffixesAndBlanks)
{
    // With width 2, 1023 drops to 0 after one division ("0k"), while 10 GiB is still "10G", three
    // characters, after the third division, so it fails.
    const Case cases[] = {
        { 9, 123, kBoth, "      123" },
        { 9, 1234567, kBoth, "1,234,567" },
        { 9, 123456789, kBoth, " 120,563k" },
        { 9, 1234567890, kBoth, "   1,177M" },
        { 9, 12345678901, kBoth, "  11,773M" },
        { 9, 0, kBoth, "        0" },
        { 9, 1234, kNumberSeparators, "1,234" },
        { 9, 123456789, 0, "123456789" },
        { 9, 1234567890, 0, "1205632k" },
        { 15, kLargest, kBoth, "17,179,869,183G" },
        { 14, kLargest, kBoth, nullptr },
        { 2, 1023, 0, "0k" },
        { 2, uint64_t { 10 } << 30, 0, nullptr },
        { 2, 1024 * 1024, 0, "1M" },
    };
    for (const Case& c : cases) {
        // Prefilled with dots so that any byte written past the announced length, or on failure,
        // shows up.
        std::string buffer(20, '.');
        int result = FormatNumber(buffer.data(), c.width, c.value, c.flags);
        if (c.text == nullptr) {
            EXPECT_EQ(result, -1) << c.value << " in " << c.width;
            EXPECT_EQ(buffer, std::string(20, '.')) << "nothing is written";
            continue;
        }
        // Exactly the characters announced, nothing after them.
        std::string expected = std::string(c.text) + std::string(20 - strlen(c.text), '.');
        EXPECT_EQ(result, static_cast<int>(strlen(c.text))) << c.value << " in " << c.width;
        EXPECT_EQ(buffer, expected) << c.value << " in " << c.width;
    }
}

TEST(FormatNumberTest, WidthBelowTwoWritesNothing)
{
    char buffer[4] = "...";
    // A width below 2 returns 0 before the buffer is touched, unlike the -1 of a number that does
    // not fit.
    EXPECT_EQ(FormatNumber(buffer, 1, 5, kBoth), 0);
    EXPECT_STREQ(buffer, "...");
}

} // namespace
