// The key bar: its cells, the labels taken from a set, the set the held
// modifiers choose, and its life as the desktop's last window.
#include "ui/Desktop.h"
#include "ui/MenuTestKit.h"
#include "ui/VKeyBar.h"
#include "ui/WindowList.h"

#include <gtest/gtest.h>

namespace {

using menutest::Row;
using menutest::Terminal;
using uitest::KeyValue;
using uitest::RecordingConsole;
using uitest::TestWindow;

class KeyBarTest : public menutest::MenuTest {
protected:
    // The label of key `key` on a bar of 8-column cells that starts `left`
    // columns left of the screen.
    static std::string LabelOf(int key, int y = 0, int left = 0)
    {
        std::string label;
        for (int x = (key - 1) * 8 + 2 - left; x < key * 8 - left; ++x) {
            const Cell& cell = Terminal().At(x, y);
            if (cell.wide == 2)
                continue;
            char utf8[4];
            label.append(utf8, Text::Encode(cell.ch, utf8));
        }
        return label.substr(0, label.find_last_not_of(' ') + 1);
    }

    // Paints a bar of `width` columns on the top row with the given sets.
    void PaintBar(int width, std::array<const char*, VKeyBar::kSetCount> sets = {},
        uint32_t modifiers = 0, const std::function<void()>& check = nullptr)
    {
        OnDesktop([&] {
            VKeyBar bar;
            bar.Create("", VRec(0, 0, width, 1), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
            bar.SetLabels(sets);
            bar.SetModifiers(modifiers);
            Snapshot();
            if (check)
                check();
        });
    }
};

// Cells are w / 12 columns, at least 8; a cell that would reach the bar's
// end is not drawn.
TEST_F(KeyBarTest, CellsFitTheBarsWidth)
{
    struct Case {
        int width;
        int cells;
        int cellWidth;
    };
    const Case cases[] = {
        { 96, 11, 8 },
        { 97, 12, 8 },
        { 81, 10, 8 },
        { 12, 1, 8 },
        { 8, 0, 8 },
        { 132, 11, 11 },
        { 133, 12, 11 },
    };
    for (const Case& c : cases) {
        RecordingConsole console(c.width, 3);
        PaintBar(c.width);
        std::string expected;
        for (int key = 1; key <= c.cells; ++key) {
            char number[12];
            std::snprintf(number, sizeof number, "%2d", key);
            expected += number + std::string(c.cellWidth - 2, ' ');
        }
        expected.resize(c.width, ' ');
        EXPECT_EQ(Row(text, 0), expected) << c.width;
    }
}

TEST_F(KeyBarTest, LabelsAreTakenInTurnAndCutToTheirCells)
{
    struct Case {
        const char* set;
        std::vector<std::string> labels; // keys 1 to 5
    };
    const Case cases[] = {
        { "Help\nMenu\n\nQuit", { "Help", "Menu", "", "Quit", "" } },
        { "Configuration\x01Next", { "Config", "Next", "", "", "" } },
        { "日本語日本\x1F"
          "x",
            { "日本語", "x", "", "", "" } },
        { "\x01\x01Third", { "", "", "Third", "", "" } },
        { "Only", { "Only", "", "", "", "" } },
        { nullptr, { "", "", "", "", "" } },
    };
    RecordingConsole console(97, 3);
    for (const Case& c : cases) {
        PaintBar(97, { c.set }, 0, [&] {
            for (int key = 1; key <= 5; ++key)
                EXPECT_EQ(LabelOf(key), c.labels[key - 1]) << (c.set ? c.set : "null") << key;
        });
    }
    // Key numbers and labels have colours of their own.
    EXPECT_EQ(AttrsAt(0, 0, 4), "07 07 30 30");
}

TEST_F(KeyBarTest, HeldModifiersChooseTheSet)
{
    struct Case {
        uint32_t modifiers;
        const char* label;
    };
    const Case cases[] = {
        { 0, "N" },
        { KeyEvent::kShift, "S" },
        { KeyEvent::kLeftAlt, "A" },
        { KeyEvent::kRightAlt, "A" },
        { KeyEvent::kLeftAlt | KeyEvent::kShift, "AS" },
        { KeyEvent::kLeftCtrl, "C" },
        { KeyEvent::kRightCtrl, "C" },
        { KeyEvent::kLeftCtrl | KeyEvent::kShift, "CS" },
        { KeyEvent::kRightCtrl | KeyEvent::kRightAlt, "CA" },
        { KeyEvent::kLeftCtrl | KeyEvent::kLeftAlt | KeyEvent::kShift, "CS" },
        { KeyEvent::kDown | KeyEvent::kCapsLock | KeyEvent::kPasted, "N" },
    };
    RecordingConsole console(97, 3);
    for (const Case& c : cases) {
        PaintBar(97, { "N", "S", "A", "C", "AS", "CS", "CA" }, c.modifiers,
            [&] { EXPECT_EQ(LabelOf(1), c.label) << c.modifiers; });
    }
}

// Holding Alt, then Shift as well, then letting go of both, with the bare
// modifier events a kitty terminal sends.
TEST_F(KeyBarTest, TheBarFollowsModifiersThroughTheEventLoop)
{
    RecordingConsole console(81, 4);
    MenusInstallHooks();
    std::vector<std::string> shown;
    TestWindow window(nullptr);
    window.onKey = [&](KeyEvent) { shown.push_back(LabelOf(1, 3, 1)); };
    console.Key(KeyValue(Key::Alt, KeyEvent::kLeftAlt));
    console.Key(KeyValue(Key::Shift, KeyEvent::kLeftAlt | KeyEvent::kShift));
    console.Key(KeyValue(Key::Alt, KeyEvent::kShift) & ~KeyEvent::kDown);
    console.Key(KeyValue(Key::Shift) & ~KeyEvent::kDown);
    uitest::RunLoop([&] {
        // Placed as the desktop places it: one column left of the screen.
        VKeyBar::Global().Create("", VRec(-1, 3, 82, 1), nullptr, VWnd::kVisible, 0);
        window.Create("", VRec(0, 0, 81, 3), nullptr, VWnd::kVisible, 0);
        EXPECT_EQ(KeyBarSetLabels("N", "S", "A", "C", "AS", "CS", "CA"), 0);
    });
    EXPECT_EQ(shown, (std::vector<std::string> { "A", "AS", "S", "N" }));
}

TEST_F(KeyBarTest, LabelsNeedAnAttachedBarWhichGoesLast)
{
    RecordingConsole console(97, 3);
    VKeyBar& bar = VKeyBar::Global();
    EXPECT_EQ(KeyBarSetLabels("Early", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    OnDesktop([&] {
        bar.Create("", VRec(0, 2, 97, 1), nullptr, VWnd::kVisible | VWnd::kOnTop, 0);
        Snapshot();
        EXPECT_EQ(LabelOf(1, 2), "");
        EXPECT_EQ(bar.Destroy(), 1);
        EXPECT_EQ(bar.IsInTree(), 1);
        background.Destroy();
        EXPECT_EQ(bar.Destroy(), 0);
        EXPECT_EQ(bar.IsInTree(), 0);
        EXPECT_EQ(
            KeyBarSetLabels("Late", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    });
}

TEST_F(KeyBarTest, HooksPointAtTheGlobalBar)
{
    MenusInstallHooks();
    DesktopHooks& hooks = desktop::Hooks();
    EXPECT_EQ(hooks.keyBar, &VKeyBar::Global());
    EXPECT_EQ(hooks.chooseWindow, &WindowListChoose);
    hooks.setModifiers(KeyEvent { KeyValue(Key::Ctrl, KeyEvent::kRightCtrl), 0 });
    EXPECT_EQ(VKeyBar::Global().Modifiers(), KeyEvent::kRightCtrl);
    hooks.setModifiers(KeyEvent { KeyValue(Key::Ctrl) & ~KeyEvent::kDown, 0 });
    EXPECT_EQ(VKeyBar::Global().Modifiers(), 0);
}

} // namespace
