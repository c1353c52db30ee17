// The panel's function keys and Enter with a modifier the key table gives
// no meaning of its own: they act as the plain key.
#include "PanelView.h"
#include "VantorSession.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace e2e {
namespace {

class ModifiedKeys : public PanelTest { };

TEST_F(ModifiedKeys, ActAsThePlainKey)
{
    struct Step {
        const char* key;
        const char* shows; // the text of the dialog the key opens
    };
    // clang-format off
    const Step steps[] = {
        { "Alt+F5", "1 item to:" },
        { "Alt+F6", "1 item to:" },
        { "Shift+F7", "Create the directory:" },
        { "Alt+F7", "Create the directory:" },
    };
    // clang-format on
    VantorSession v;
    v.MakeDir("src/inner");
    std::ofstream(v.Path("src/a.txt")) << "a";
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "a.txt"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        v.S().Press(step.key);
        ASSERT_TRUE(v.S().WaitForText(step.shows));
        v.S().Press("Esc");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.S().ScreenText().find(step.shows) == std::string::npos; },
            "the dialog closed"));
    }
    ASSERT_TRUE(Seek(v, "/inner"));
    v.S().Press("Alt+Enter");
    EXPECT_TRUE(v.WaitForPrompt(v.Path("src/inner")));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
