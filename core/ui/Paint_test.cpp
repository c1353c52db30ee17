// Painting windows: frames, titles and shadows, checked on an off-screen
// terminal.
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

using uitest::RecordingConsole;
using uitest::RunDesktop;
using uitest::RunLoop;
using uitest::TestWindow;

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override { desktop::Hooks() = {}; }

    // Paints one framed window of `rect` titled `title` on a blank screen
    // of 12 × 5, with a second window beside it when it should lose focus.
    void PaintFramed(VRec rect, const char* title, int style, bool focused)
    {
        RunDesktop([&] {
            TestWindow other(nullptr, U' ');
            TestWindow framed(nullptr, U' ');
            framed.onPaint = [style](TestWindow& w) { w.DrawFrame(style, 0x1F, 0); };
            framed.Create(title, rect, nullptr, VWnd::kVisible, 0);
            other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
            if (focused)
                framed.SetFocus(1);
            else
                other.SetFocus(1);
            Snapshot();
        });
    }

    // The terminal's picture while the windows still stand.
    void Snapshot()
    {
        auto& terminal = dynamic_cast<RecordingConsole&>(Console());
        text = terminal.Text();
        attrs = terminal.Attrs();
    }

    std::string TopRow() const { return text.substr(0, text.find('\n')); }

    RecordingConsole console { 12, 5 };
    std::string text;
    std::string attrs;
};

TEST_F(PaintTest, FramesOfTheThreeStyles)
{
    struct Case {
        int style;
        const char* picture;
    };
    const Case cases[] = {
        { 0, "▐▀▀▀▀▌\n▐    ▌\n▐▄▄▄▄▌\n" },
        { 1, "┌────┐\n│    │\n└────┘\n" },
        { 2, "╔════╗\n║    ║\n╚════╝\n" },
    };
    for (const Case& c : cases) {
        RecordingConsole small(6, 3);
        PaintFramed(VRec(0, 0, 6, 3), "", c.style, true);
        EXPECT_EQ(text, c.picture) << "style " << c.style;
        EXPECT_EQ(attrs, "1f 1f 1f 1f 1f 1f\n1f 07 07 07 07 1f\n1f 1f 1f 1f 1f 1f\n");
    }
}

TEST_F(PaintTest, ShortTitleIsCentredBetweenBlanks)
{
    PaintFramed(VRec(0, 0, 12, 3), "Ab", 2, true);
    EXPECT_EQ(TopRow(), "╔═══ Ab ═══╗");
    // Focused: the title and its blanks in reverse video.
    EXPECT_EQ(attrs.substr(0, 35), "1f 1f 1f 1f f1 f1 f1 f1 1f 1f 1f 1f");
}

TEST_F(PaintTest, UnfocusedTitleTakesTheFrameColour)
{
    PaintFramed(VRec(0, 0, 12, 3), "Ab", 2, false);
    EXPECT_EQ(attrs.substr(0, 35), "1f 1f 1f 1f 1f 1f 1f 1f 1f 1f 1f 1f");
}

TEST_F(PaintTest, LongTitleIsCutAndKeepsItsFirstCharacter)
{
    PaintFramed(VRec(0, 0, 12, 3), "Configuration", 1, true);
    EXPECT_EQ(TopRow(), "┌─ Config ─┐");
}

TEST_F(PaintTest, WideTitleCharactersAreNeverCutInHalf)
{
    // Eight columns of title with room for five: the third character would
    // need the fifth and sixth column and is left out whole.
    PaintFramed(VRec(0, 0, 11, 3), "漢字漢字", 1, true);
    EXPECT_EQ(TopRow(), "┌─ 漢字 ──┐ ");
}

TEST_F(PaintTest, FrameOnAWindowWithoutCellsFails)
{
    RunDesktop([] {
        TestWindow empty(nullptr);
        empty.Create("x", VRec(1, 1, 0, 3), nullptr, VWnd::kVisible, 0);
        EXPECT_EQ(empty.DrawFrame(1, 0x1F, 0), -1);
    });
}

class ShadowTest : public PaintTest {
protected:
    Cell darkened;

    // A 3 × 2 box of 'X' with a shadow, over a background of '.' in `attr`.
    void PaintShadowed(VRec rect, uint8_t attr)
    {
        console.SetSaved(U'.', attr);
        RunDesktop([&] {
            TestWindow other(nullptr);
            TestWindow box(nullptr, U'X', 0x70);
            other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
            box.Create("", rect, nullptr, VWnd::kVisible | VWnd::kShadow, 0);
            Snapshot();
            darkened = console.At(4, 2);
        });
    }
};

TEST_F(ShadowTest, DarkensTheRowBelowAndTwoColumnsRight)
{
    PaintShadowed(VRec(1, 1, 3, 2), 0x1E);
    EXPECT_EQ(text, "............\n.XXX........\n.XXX........\n............\n............\n");
    EXPECT_EQ(attrs,
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e\n"
        "1e 70 70 70 1e 1e 1e 1e 1e 1e 1e 1e\n"
        "1e 70 70 70 06 06 1e 1e 1e 1e 1e 1e\n"
        "1e 1e 1e 06 06 06 1e 1e 1e 1e 1e 1e\n"
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e\n");
}

TEST_F(ShadowTest, DarkForegroundBecomesDarkGrey)
{
    PaintShadowed(VRec(1, 1, 3, 2), 0x17);
    EXPECT_EQ(darkened.attr, 0x08);
    EXPECT_EQ(darkened.ch, U'.');
}

TEST_F(ShadowTest, StopsAtTheScreenEdges)
{
    PaintShadowed(VRec(9, 3, 3, 2), 0x1E);
    EXPECT_EQ(attrs,
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e\n"
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e\n"
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e 1e\n"
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 70 70 70\n"
        "1e 1e 1e 1e 1e 1e 1e 1e 1e 70 70 70\n");
}

} // namespace
