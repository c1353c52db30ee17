// Check boxes of two and three states: their look in each state and the
// order of notice and change on Space.
#include "ui/ControlsTestKit.h"
#include "ui/VCheckbox.h"

namespace {

using namespace uitest;

class CheckBoxTest : public ControlTest { };

TEST_F(CheckBoxTest, EachStateHasItsMark)
{
    struct Case {
        int state;
        const char* row;
    };
    const Case cases[] = {
        { 0, "[ ] Hidden" },
        { 1, "[√] Hidden" },
        { 2, "[·] Hidden" },
    };
    std::string row;
    for (const Case& c : cases) {
        RunDesktop([&] {
            TestWindow host(nullptr, U'.');
            V3State box;
            host.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
            box.Create("~Hidden", VRec(1, 1, 12, 1), &host, VWnd::kVisible, 3);
            box.SetState(c.state);
            host.SetFocus(1);
            Snapshot();
            row = CellText(console, 1, 1, 12);
        });
        // The box is 12 columns wide: the ten-character caption followed by two blanks.
        EXPECT_EQ(row, std::string(c.row) + "  ") << c.state;
        // Column 5 is the H of "~Hidden", after the four columns of "[ ] ".
        EXPECT_EQ(AttrRow(attrs, 1, 1, 6), "70 70 70 70 74 70") << "the hot key in entry 8";
        EXPECT_EQ(cursor, (Cursor { 2, 1, 15 })) << "on the mark";
    }
}

TEST_F(CheckBoxTest, ABoxNarrowerThanThreeColumnsDrawsOnlyBlanks)
{
    RunDesktop([&] {
        TestWindow host(nullptr, U'.');
        V3State box;
        host.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        box.Create("~Hidden", VRec(1, 1, 2, 1), &host, VWnd::kVisible, 3);
        box.SetState(1);
        Snapshot();
    });
    // The host's dots are at columns 0 and 3; the box's two columns between them are blank.
    EXPECT_EQ(Row(text, 1).substr(0, 4), ".  .");
}

TEST_F(CheckBoxTest, SetStateKeepsTheStatesEachKindHas)
{
    struct Case {
        int given;
        int threeState;
        int checkbox;
    };
    // The three-state box keeps 0, 1 and 2 and turns 3 or -1 into 1; the plain box turns any
    // nonzero value into 1.
    const Case cases[] = { { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 1 }, { 3, 1, 1 }, { -1, 1, 1 } };
    for (const Case& c : cases) {
        V3State three;
        VCheckbox two;
        three.SetState(c.given);
        two.SetState(c.given);
        EXPECT_EQ(three.GetState(), c.threeState) << c.given;
        EXPECT_EQ(two.GetState(), c.checkbox) << c.given;
    }
}

// The owner hears of the press while the box still shows the old state.
TEST_F(CheckBoxTest, SpaceTellsTheOwnerFirstThenMovesTheState)
{
    TestWindow owner(nullptr);
    V3State three;
    VCheckbox two;
    std::vector<int> seen;
    RunDesktop([&] {
        owner.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        three.Create("", VRec(0, 0, 5, 1), &owner, VWnd::kVisible, 3);
        two.Create("", VRec(0, 1, 5, 1), &owner, VWnd::kVisible, 4);
        for (int i = 0; i < 3; ++i) {
            three.OnKey(Typed(U' '));
            seen.push_back(three.GetState());
        }
        for (int i = 0; i < 2; ++i) {
            two.OnKey(Typed(U' '));
            seen.push_back(two.GetState());
        }
        two.OnKey(Typed(U'x'));
        two.OnKey(Pasted(U' '));
    });
    // Space cycles the three-state box 1, 2, 0 and the check box 1, 0; each press sends that box's
    // id, 3 or 4, to the owner.
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 0, 1, 0 }));
    EXPECT_EQ(owner.commands, (std::vector<int> { 3, 3, 3, 4, 4 }));
    // A typed 'x' and a pasted blank press nothing; both reach the owner as keys.
    EXPECT_EQ(owner.keys.size(), 2u);
}

} // namespace
