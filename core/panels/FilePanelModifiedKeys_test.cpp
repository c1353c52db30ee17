// F3 to F7 and Enter with modifiers: each acts as the plain key unless its
// combination has a meaning of its own (view modes, sorting, the in-place
// copies, Shift+Enter and Ctrl+Enter), so that a modifier held by habit or
// by the terminal does not swallow the key.
#include "panels/OperationsTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::DialogScript;
using paneltest::FKey;
using paneltest::Press;

constexpr uint32_t kAlt = KeyEvent::kLeftAlt;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;
constexpr uint32_t kShift = KeyEvent::kShift;

struct ModifiedKey {
    const char* name;
    KeyEvent key;
    const char* cursor; // the row the key is pressed on
    const char* outcome; // a dialog's title, "view", "edit", "entered" or "nothing"
};

void PrintTo(const ModifiedKey& c, std::ostream* out) { *out << c.name; }

class ModifiedKeysTest : public paneltest::LocalPanelsTest,
                         public ::testing::WithParamInterface<ModifiedKey> { };

TEST_P(ModifiedKeysTest, ActAsThePlainKeyUnlessTheyMeanSomethingElse)
{
    const ModifiedKey& c = GetParam();
    MakeFile("left/a.txt");
    MakeDir("left/dir");
    script.replies = { DialogScript::Esc() };
    std::string outcome = "nothing";
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, c.cursor);
        std::string before = left.GetDirectory();
        left.OnKey(c.key);
        if (!script.seen.empty())
            outcome = script.seen[0].title;
        else if (!host.viewed.empty())
            outcome = "view";
        else if (!host.edited.empty())
            outcome = "edit";
        else if (left.GetDirectory() != before)
            outcome = "entered";
    });
    EXPECT_EQ(outcome, c.outcome);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, ModifiedKeysTest, ::testing::Values(
    ModifiedKey { "AltF3", FKey(3, kAlt), "a.txt", "view" },
    ModifiedKey { "AltF4", FKey(4, kAlt), "a.txt", "edit" },
    ModifiedKey { "AltF5", FKey(5, kAlt), "a.txt", "Copy" },
    ModifiedKey { "CtrlShiftF5", FKey(5, kCtrl | kShift), "a.txt", "Copy" },
    ModifiedKey { "AltF6", FKey(6, kAlt), "a.txt", "Rename or move" },
    ModifiedKey { "ShiftF7", FKey(7, kShift), "a.txt", "Make directory" },
    ModifiedKey { "AltF7", FKey(7, kAlt), "a.txt", "Make directory" },
    ModifiedKey { "AltEnterOnADirectory", Press(Key::Enter, kAlt), "dir", "entered" },
    ModifiedKey { "ShiftEnterOnADirectory", Press(Key::Enter, kShift), "dir", "nothing" },
    ModifiedKey { "AltF8", FKey(8, kAlt), "a.txt", "nothing" }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
