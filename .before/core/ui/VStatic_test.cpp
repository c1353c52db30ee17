// Static texts: wrapping by words and display columns, centring, and the
// parent's colours.
#include "ui/ControlsTestKit.h"
#include "ui/VStatic.h"

namespace {

using namespace uitest;

class StaticTest : public ControlTest {
protected:
    // Paints a static of w × h at (1, 1) on a host of colour 0x1F and
    // returns its rows, one line each.
    std::string PaintStatic(const char* textOf, int w, int h, uint32_t flags = 0)
    {
        RunDesktop([&] {
            TestWindow host(nullptr, U'.', 0x1F);
            VStatic label;
            host.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
            label.Create(textOf, VRec(1, 1, w, h), &host, VWnd::kVisible | flags, 0);
            Snapshot();
        });
        std::string rows;
        for (int y = 1; y <= h; ++y) {
            std::string line = Row(text, y).substr(1);
            rows += line.substr(0, line.find('.')) + "|";
        }
        return rows;
    }
};

TEST_F(StaticTest, WrapsWordsSoNoneReachesTheLastColumn)
{
    struct Case {
        const char* text;
        int w;
        int h;
        uint32_t flags;
        const char* rows;
    };
    const Case cases[] = {
        // Three words of 5, 5 and 3 letters in 10 × 2.
        { "aaaaa bbbbb ccc", 10, 2, 0, "aaaaa     |bbbbb ccc |" },
        { "abc", 10, 1, VStatic::kCentred, "    abc   |" },
        // Centred in the run of all cells, then wrapped like any text.
        { "ab cd", 10, 2, VStatic::kCentred, "          |ab cd     |" },
        // As long as the cells or longer: copied without wrapping.
        { "abcdefghijkl", 5, 2, 0, "abcde|fghij|" },
        { "ab cd efghij", 6, 2, 0, "ab cd |efghij|" },
        // A word too long for any row is broken at the row's end.
        { "ab cdefghij", 6, 2, 0, "ab cde|fghij |" },
        // On the last row a word keeps its row rather than vanish.
        { "abcdefghi", 10, 1, VStatic::kCentred, " abcdefghi|" },
        { "one\ntwo", 8, 3, 0, "one     |two     |        |" },
        { "one two\n\nx", 8, 3, 0, "one two |        |x       |" },
        // Wide characters count two columns and are never cut.
        { "ab 中文", 5, 2, 0, "ab   |中文 |" },
        { "中文字", 5, 1, 0, "中文 |" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaintStatic(c.text, c.w, c.h, c.flags), c.rows) << c.text;
}

TEST_F(StaticTest, TakesTheColoursOfTheParentBeneath)
{
    PaintStatic("Name", 6, 2);
    EXPECT_EQ(AttrRow(attrs, 1, 1, 6), "1f 1f 1f 1f 1f 1f");
    EXPECT_EQ(AttrRow(attrs, 2, 1, 6), "1f 1f 1f 1f 1f 1f");
}

TEST_F(StaticTest, KeysAreDropped)
{
    TestWindow owner(nullptr);
    RunDesktop([&] {
        VStatic label;
        owner.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        label.Create("x", VRec(0, 0, 5, 1), &owner, VWnd::kVisible, 0);
        label.OnKey(Press(Key::Enter));
        label.OnKey(Typed(U'a'));
    });
    EXPECT_TRUE(owner.keys.empty());
    EXPECT_TRUE(owner.commands.empty());
}

} // namespace
