/*
 * Checks FormatCounts against a table of one-number formats: two- and three-form plurals, a brace
 * with or without a blank before it, broken braces and literal percent signs. It then checks two
 * numbers that each choose their own word.
 */
#include "panels/PanelText.h"

#include <gtest/gtest.h>

namespace {

struct CountCase {
    const char* format;
    long long number;
    const char* text;
};

// The last case shows that a second "%d" with no number left is copied as text, braces included.
TEST(PanelTextTest, CountsTakeTheWordForTheirNumber)
{
    // clang-format off
    const CountCase cases[] = {
        { "%d {file|files}", 1, "1 file" },
        { "%d {file|files}", 0, "0 files" },
        { "%d {file|files}", 2, "2 files" },
        { "%d {file|files}", 11, "11 files" },
        { "%d {файл|файла|файлов}", 1, "1 файл" },
        { "%d {файл|файла|файлов}", 21, "21 файл" },
        { "%d {файл|файла|файлов}", 11, "11 файлов" },
        { "%d {файл|файла|файлов}", 3, "3 файла" },
        { "%d {файл|файла|файлов}", 104, "104 файла" },
        { "%d {файл|файла|файлов}", 12, "12 файлов" },
        { "%d {файл|файла|файлов}", 25, "25 файлов" },
        { "%d {Datei}", 5, "5 Datei" },
        { "%d{st|nd}", 2, "2nd" },
        { "%d  {a|b}", 2, "2  {a|b}" },
        { "%d {}", 5, "5 " },
        { "%d files", 1, "1 files" },
        { "%d {unclosed", 1, "1 {unclosed" },
        { "{a|b} %d", 1, "{a|b} 1" },
        { "100%% of %d", 7, "100% of 7" },
        { "%d and %d {x|y}", 1, "1 and %d {x|y}" },
    };
    // clang-format on
    for (const CountCase& c : cases)
        EXPECT_EQ(FormatCounts(c.format, { c.number }), c.text) << c.format << " " << c.number;
}

// 1 takes the first form of its list and 2 the second form of the list right after it.
TEST(PanelTextTest, EachNumberChoosesItsOwnWord)
{
    EXPECT_EQ(FormatCounts(" bytes in %d {folder|folders}, %d {file|files} ", { 1, 2 }),
        " bytes in 1 folder, 2 files ");
}

} // namespace
