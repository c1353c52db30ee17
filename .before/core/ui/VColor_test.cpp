// The colour chooser: its samples, the bullet and the arrow keys.
#include "ui/ControlsTestKit.h"
#include "ui/VColor.h"

namespace {

using namespace uitest;

class ColorTest : public ControlTest { };

TEST_F(ColorTest, SixteenSamplesAndABulletOnTheChoice)
{
    std::vector<std::string> rows;
    RunDesktop([&] {
        TestWindow host(nullptr, U'.');
        VColor chooser;
        host.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        // A size of 14 by 6 is the smallest that passes both limits in Paint, which need a width
        // above 13 and a height above 5.
        chooser.Create("", VRec(0, 0, 14, 6), &host, VWnd::kVisible, 1149);
        // Only the low nibble is kept, so 0x26 chooses colour 6.
        chooser.SetValue(0x26);
        chooser.SetFocus(1);
        Snapshot();
        for (int y : { 0, 1, 2, 5 })
            rows.push_back(CellText(console, 0, y, 14));
    });
    EXPECT_EQ(rows[0], "┌────────────┐");
    EXPECT_EQ(rows[1], "│            │");
    // Colour 6 is on row 1 + 6 / 4 = 2, and its bullet is in column 2 + 3 × 2 = 8.
    EXPECT_EQ(rows[2], "│       •    │") << "colour 6 of 0x26";
    EXPECT_EQ(rows[3], "└────────────┘");
    // Row 1 holds colours 0 to 3. Colour 0 shows as 0f so that it stays visible, colours 1 to 3
    // become 10, 20 and 30, and the frame columns are 70.
    EXPECT_EQ(AttrRow(attrs, 1, 0, 14), "70 0f 0f 0f 10 10 10 20 20 20 30 30 30 70");
    // Row 4 holds colours 12 to 15, so its samples have the backgrounds c to f.
    EXPECT_EQ(AttrRow(attrs, 4, 0, 14), "70 c0 c0 c0 d0 d0 d0 e0 e0 e0 f0 f0 f0 70");
    // The cursor sits on the bullet at (8, 2) with size 0.
    EXPECT_EQ(cursor, (Cursor { 8, 2, 0 })) << "hidden on the bullet";
}

TEST_F(ColorTest, TooSmallForTheSamplesOnlyTheFrame)
{
    std::string row;
    RunDesktop([&] {
        TestWindow host(nullptr, U'.');
        VColor chooser;
        host.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        // A width of 13 fails the check Width() > 13, so Paint stops after the fill and the frame.
        chooser.Create("", VRec(0, 0, 13, 6), &host, VWnd::kVisible, 1149);
        Snapshot();
        row = CellText(console, 0, 1, 13);
    });
    EXPECT_EQ(row, "│           │");
    // Inside the frame there are only cells filled in the frame colour, with no samples.
    EXPECT_EQ(AttrRow(attrs, 1, 0, 3), "70 70 70");
}

TEST_F(ColorTest, ArrowsMoveTheChoiceAndTellTheOwner)
{
    struct Case {
        int from;
        uint8_t key;
        int to;
    };
    // The cases cover each arrow and its keypad code, and clamping at 0 and 15.
    const Case cases[] = {
        { 5, Key::Left, 4 },
        { 0, Key::Left, 0 },
        { 5, Key::Up, 1 },
        { 3, Key::Up, 0 },
        { 5, Key::Down, 9 },
        { 12, Key::Down, 15 },
        { 5, Key::Right, 6 },
        { 15, Key::Right, 15 },
        { 5, 0x94, 4 },
        { 5, 0x98, 1 },
        { 5, 0x92, 9 },
        { 5, 0x96, 6 },
    };
    TestWindow owner(nullptr);
    RunDesktop([&] {
        VColor chooser;
        owner.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        chooser.Create("", VRec(0, 0, 14, 6), &owner, VWnd::kVisible, 1149);
        for (const Case& c : cases) {
            chooser.SetValue(c.from);
            owner.commands.clear();
            chooser.OnKey(Press(c.key));
            EXPECT_EQ(chooser.GetValue(), c.to) << c.from << " key " << int(c.key);
            // The owner gets exactly one kMoved per key, including the clamped cases where the
            // value does not change.
            EXPECT_EQ(owner.commands, std::vector<int> { VColor::kMoved });
        }
        chooser.OnKey(Press(Key::Tab));
        chooser.OnKey(Typed(U'4'));
    });
    // Tab and the typed '4' each reach the owner, which makes two keys in all.
    EXPECT_EQ(owner.keys.size(), 2u);
}

} // namespace
