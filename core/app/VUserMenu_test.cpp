// The user menu's hot keys as they are stored.
#include "app/VUserMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(UserMenuHotKey, IsOneCharacterOrAFunctionKeyInUpperCase)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // clang-format off
    const Case cases[] = {
        { "c", "C" },   { "C", "C" },     { "f3", "F3" },  { "F12", "F12" }, { "é", "É" },
        { "", "" },     { "ab", "" },     { "F13", "" },   { "F0", "" },     { "f1x", "" },
        { "cdef", "" }, { "F123", "F12" }, { "7", "7" },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(NormalizedHotKey(c.typed), c.stored) << '"' << c.typed << '"';
}

} // namespace
