// Quick search in the real program: Alt with a letter starts it, typing
// narrows it, Backspace takes a character back, another key ends it and
// acts as itself.
#include "PanelView.h"
#include "VantorSession.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace e2e {
namespace {

class QuickSearch : public PanelTest {
protected:
    static std::string InfoLine(VantorSession& v)
    {
        return v.Text(PanelView::kInfoRow, kRightPanel, kRightPanel + PanelView::kPanelWidth);
    }
    // The right panel's information line shows the search text `typed`.
    static ::testing::AssertionResult WaitForSearch(VantorSession& v, const std::string& typed)
    {
        return v.S().WaitUntil(
            [&] { return InfoLine(v) == "Search: " + typed; }, "the search line: " + typed);
    }
};

TEST_F(QuickSearch, TypingNarrowsAndAnotherKeyEndsIt)
{
    VantorSession v;
    v.MakeDir("src");
    for (const char* name : { "src/alpha.txt", "src/beta.c", "src/Bravo.txt", "src/delta" })
        std::ofstream(v.Path(name)) << name;
    ASSERT_TRUE(Open(v));
    v.S().Press("Alt+b");
    ASSERT_TRUE(WaitForSearch(v, "b"));
    EXPECT_TRUE(WaitForCursor(v, "beta.c"));
    v.S().Type("R");
    ASSERT_TRUE(WaitForSearch(v, "bR"));
    EXPECT_TRUE(WaitForCursor(v, "Bravo.txt")) << "case does not matter";
    v.S().Type("x");
    v.S().Press("Backspace");
    ASSERT_TRUE(WaitForSearch(v, "b")) << "the x found nothing and was never added";
    v.S().Press("Down");
    ASSERT_TRUE(WaitForCursor(v, "delta")) << "Down ends the search and moves";
    EXPECT_EQ(InfoLine(v).substr(0, 5), "delta") << "the entry's description is back";
    v.S().Type("e");
    EXPECT_TRUE(v.S().WaitForText(">e")) << "plain typing is the command line's again";
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
