// A plug-in built only against include/vantor, loaded and used by the real
// program: the start-up line, its commands-menu item, a dialog of its own
// resources showing the panel, a program run on the user screen, and a
// message box.
#include "TermSession.h"
#include "kit/Paths.h"
#include "kit/ProgramCopy.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A program directory of its own with the probe in Plugins/.
std::string ProgramWithProbe(const std::string& dir)
{
    std::string program = testkit::CopyProgram(dir, testkit::ProgramParts::WithoutLanguages);
    fs::copy_file(testkit::BuildPath("LangEnglish.lng"), program + "/LangEnglish.lng");
    fs::create_directories(program + "/Plugins");
    fs::copy_file(testkit::BuildPath(PROBE_PLUGIN_PATH), program + "/Plugins/probe.so");
    return program;
}

TEST(PluginInterface, APluginBuiltOnThePublicHeadersLoadsAndWorks)
{
    TermSession s;
    std::string program = ProgramWithProbe(s.Path("program"));
    std::string work = s.HomeDir() + "/work";
    fs::create_directories(work);
    s.SetCwd(work);
    ASSERT_TRUE(s.StartProgram(program + "/vantor"));
    ASSERT_TRUE(s.WaitForOutput(" * Loading plugin " + program + "/Plugins/probe.so: ok"));
    ASSERT_TRUE(s.WaitForText(work + ">"));

    s.Press("F11");
    ASSERT_TRUE(s.WaitForText("Probe the plug-in interface"));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Directory: " + work));
    EXPECT_TRUE(s.WaitForText("Cursor row: 0 of 1"));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("The probe ran true: 0."));
    s.Press("Enter");
    ASSERT_TRUE(
        s.WaitUntil([&] { return s.ScreenText().find("The probe ran") == std::string::npos; },
            "the message box closed"));

    s.Press("F10");
    ASSERT_TRUE(s.WaitForText("Do you want to quit"));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitCode(), 0);
}

} // namespace
} // namespace e2e
