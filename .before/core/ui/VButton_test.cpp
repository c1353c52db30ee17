// Buttons: the caption centred between brackets with its hot key, and the
// keys that press them.
#include "ui/ControlsTestKit.h"
#include "ui/VButton.h"

namespace {

using namespace uitest;

class ButtonTest : public ControlTest {
protected:
    // Paints a button of `width` at (1, 1) on a host and takes the picture:
    // the button's row and its attributes.
    void PaintButton(const char* caption, int width, uint32_t flags, bool focused)
    {
        RunDesktop([&] {
            TestWindow host(nullptr, U'.', 0x07);
            TestWindow other(nullptr);
            VButton button;
            host.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
            button.Create(caption, VRec(1, 1, width, 1), &host, VWnd::kVisible | flags, 7);
            other.Create("", VRec(0, 0, 0, 0), &host, VWnd::kVisible, 0);
            (focused ? static_cast<VWnd&>(button) : other).SetFocus(1);
            Snapshot();
        });
        row = Row(text, 1).substr(1);
        row = row.substr(0, row.find('.'));
        rowAttrs = AttrRow(attrs, 1, 1, width);
    }

    std::string row;
    std::string rowAttrs;
};

TEST_F(ButtonTest, CaptionCentredBetweenBracketsWithItsHotKey)
{
    struct Case {
        const char* caption;
        int width;
        uint32_t flags;
        bool focused;
        const char* row;
        const char* attrs;
    };
    const Case cases[] = {
        { "~OK", 10, 0, true, "[   OK   ]", "30 30 30 30 3e 30 30 30 30 30" },
        { "~OK", 10, 0, false, "[   OK   ]", "70 70 70 70 74 70 70 70 70 70" },
        // The default button draws its brackets in the hot-key colour.
        { "~OK", 10, VButton::kDefault, true, "[   OK   ]", "3e 30 30 30 3e 30 30 30 30 3e" },
        { "~OK", 10, VButton::kDefault, false, "[   OK   ]", "74 70 70 70 74 70 70 70 70 74" },
        { "Skip a~ll", 10, 0, true, "[Skip all]", "30 30 30 30 30 30 30 3e 30 30" },
        // Too long: cut at the bracket.
        { "~Cancel", 6, 0, true, "[Canc]", "30 3e 30 30 30 30" },
        // A wide character is never cut in half: it does not fit and goes.
        { "中文", 5, 0, true, "[中 ]", "30 30 30 30 30" },
        { "~Да", 8, 0, true, "[  Да  ]", "30 30 30 3e 30 30 30 30" },
    };
    for (const Case& c : cases) {
        PaintButton(c.caption, c.width, c.flags, c.focused);
        EXPECT_EQ(row, c.row) << c.caption << " width " << c.width;
        EXPECT_EQ(rowAttrs, c.attrs) << c.caption << " width " << c.width;
    }
}

TEST_F(ButtonTest, EnterAndSpacePressItOtherKeysGoToTheOwner)
{
    TestWindow owner(nullptr);
    RunDesktop([&] {
        VButton button;
        owner.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
        button.Create("~OK", VRec(1, 1, 8, 1), &owner, VWnd::kVisible, 7);
        button.OnKey(Press(Key::Enter));
        button.OnKey(Typed(U' '));
        EXPECT_EQ(owner.commands, (std::vector<int> { 7, 7 }));
        button.OnKey(Typed(U'o'));
        button.OnKey(Press(Key::Tab));
        // A pasted blank or line break presses nothing.
        button.OnKey(Pasted(U' '));
        button.OnKey(Pasted(U'\r'));
        EXPECT_EQ(owner.commands.size(), 2u);
        EXPECT_EQ(owner.keys.size(), 4u);
    });
}

} // namespace
