// The screen saver in a terminal: off on a fresh configuration, started
// after the quiet time once switched on, and ended by a key.
#include "ConfigFile.h"
#include "VantorSession.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A configuration whose saver starts after one second, switched on or left
// at its default.
void WriteConfig(VantorSession& v, const char* saverActive)
{
    std::string text
        = "VantorConfig 1\n[Main]\nLanguage = sz:\"LangEnglish.lng\"\nSaverTime = dw:1\n";
    if (saverActive != nullptr)
        text += "SaverActive = dw:" + std::string(saverActive) + "\n";
    WriteSettings(v.S().ConfigDir(), text);
}

// The saver draws over the whole screen, the command line too.
bool SaverShown(VantorSession& v)
{
    return v.S().Row(v.PromptRow()).find(v.Work() + ">") == std::string::npos;
}

TEST(ScreenSaverTest, AFreshConfigurationStartsNoSaver)
{
    VantorSession v;
    WriteConfig(v, nullptr);
    ASSERT_TRUE(v.Start());
    size_t before = v.S().Output().size();
    // Three times the quiet time.
    EXPECT_FALSE(v.S().WaitUntil([&] { return SaverShown(v); }, "a saver", Millis(3000)));
    // The clock may have ticked; a saver would have drawn whole screens.
    EXPECT_LT(v.S().Output().size() - before, 1000u);
    ASSERT_TRUE(v.Quit());
}

TEST(ScreenSaverTest, ASaverSwitchedOnStartsAndAKeyEndsIt)
{
    VantorSession v;
    WriteConfig(v, "1");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(v.S().WaitUntil([&] { return SaverShown(v); }, "the saver"));
    v.S().Press("x");
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    EXPECT_EQ(v.S().Row(v.PromptRow()), v.Work() + ">") << "the key only woke the screen";
    ASSERT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
