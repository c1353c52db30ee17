// Number fields of the settings dialogs: what they take and what they
// refuse.
#include "app/SettingsForm.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsNumber, TakesOnlyAWholeNumberInItsRange)
{
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // clang-format off
    const Case cases[] = {
        { "120", 120 },      { "  7 ", 7 },        { "1", 1 },          { "86400", 86400 },
        { "0", std::nullopt },  { "86401", std::nullopt }, { "", std::nullopt },
        { "   ", std::nullopt }, { "12x", std::nullopt },  { "x12", std::nullopt },
        { "1 2", std::nullopt }, { "-5", std::nullopt },   { "+5", std::nullopt },
        { "3.5", std::nullopt }, { "99999999999999999999", std::nullopt },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ParseSettingNumber(c.text, 1, 86400), c.expected) << '"' << c.text << '"';
}

} // namespace
