/*
 * Checks the path helpers and VRand: AddEndSlash adds "/" only when the path lacks one,
 * AddRandomName appends eight letters or digits and ".vn$", and VRand stays within 15 bits and
 * repeats from a seed.
 */
#include "vantor/Util.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(AddEndSlash, AppendsOnlyWhenMissing)
{
    struct Case {
        const char* path;
        const char* result;
    };
    const Case cases[] = {
        { "", "/" },
        { "/", "/" },
        { "/a", "/a/" },
        { "/a/", "/a/" },
        { "a\\", "a\\/" }, // a backslash is part of the name
        { "C:", "C:/" },
    };
    for (const auto& c : cases) {
        // Sixteen bytes hold the longest case plus the added "/" and its terminator.
        char buffer[16];
        snprintf(buffer, sizeof buffer, "%s", c.path);
        AddEndSlash(buffer);
        EXPECT_STREQ(buffer, c.result) << c.path;
    }
}

TEST(AddRandomName, EightLettersOrDigitsAndTheSuffix)
{
    // A fixed seed makes the 200 names the same on every run.
    VSrand(12345);
    std::set<std::string> seen;
    std::set<char> alphabet;
    for (int i = 0; i < 200; ++i) {
        // "/tmp/x" has 6 characters, so the name starts at buffer + 6; 6 + 12 + 1 fits in 32.
        char buffer[32] = "/tmp/x";
        AddRandomName(buffer);
        std::string name = buffer + 6;
        ASSERT_EQ(name.size(), 12u) << name;
        EXPECT_EQ(name.substr(8), ".vn$");
        for (char c : name.substr(0, 8)) {
            EXPECT_TRUE(isalnum(static_cast<unsigned char>(c))) << name;
            alphabet.insert(c);
        }
        seen.insert(name);
    }
    // Any repeated name among the 200 would shrink the set below 200.
    EXPECT_EQ(seen.size(), 200u);
    // All 62 letters and digits come up, and nothing else.
    EXPECT_EQ(alphabet.size(), 62u);
}

TEST(VRand, FifteenBitsAndRepeatableFromASeed)
{
    VSrand(7);
    int first[5];
    for (int& value : first) {
        value = VRand();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
    // Reseeding with 7 must replay the same five values.
    VSrand(7);
    for (int value : first)
        EXPECT_EQ(VRand(), value);
    // The C standard's generator from seed 1 starts with 16838.
    VSrand(1);
    EXPECT_EQ(VRand(), 16838);
}

} // namespace
