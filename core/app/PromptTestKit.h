// The controller on a recording console: a configuration store, the
// English language file, module 0 and the test plug-in, and a temporary
// directory tree to start in. Keys are queued before Run; `check` runs
// once they have all been handled, before the controller is taken down.
#pragma once

#include "app/AppTestSupport.h"
#include "app/VPrompt.h"
#include "fsmodule/FsModule.h"
#include "kit/Paths.h"
#include "kit/TempDir.h"
#include "panels/VFilePanel.h"
#include "res/ResCore.h"
#include "ui/Desktop.h"
#include "ui/UiHooks.h"
#include "ui/UiTestKit.h"
#include "vantor/Fs.h"
#include "vantor/Plugin.h"
#include "vantor/Res.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

class PromptTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        desktop::Hooks() = {};
        desktop::Settings() = {};
        UiInstallHooks();
        m_language = ResLoadLanguage(testkit::SourcePath("lang/LangEnglish.lng").c_str());
        ASSERT_NE(m_language, 0) << ResLoadError();
        ResSetLanguage(m_language);
        m_temp = std::make_unique<testkit::TempDir>("prompt-test");
        ASSERT_FALSE(m_temp->Path().empty());
        m_dir = m_temp->Path();
        std::filesystem::create_directories(m_dir + "/work/sub");
        std::filesystem::create_directories(m_dir + "/plugins");
        std::filesystem::copy_file(testkit::BuildPath(APP_MENU_MODULE), m_dir + "/plugins/menu.so");
        ASSERT_EQ(chdir((m_dir + "/work").c_str()), 0);
        unsetenv("VANTOR_TEST_OPENED");
        s_current = this;
    }

    void TearDown() override
    {
        prompt.ReleasePanels();
        PluginsFree();
        ResFreeLanguage(m_language);
        chdir("/");
        m_temp.reset();
        ConfigTest::TearDown();
    }

    // Loads the modules and builds the controller as the program's start
    // does, runs the queued keys through the event loop, then `check`, then
    // takes the controller down, which unloads the modules.
    void Run(std::function<void()> check, std::function<void()> afterCreate = nullptr)
    {
        m_check = std::move(check);
        uitest::RunLoop(
            [this, afterCreate] {
                FsModuleRegister();
                PluginsLoad((m_dir + "/plugins").c_str(), 1);
                prompt.Create();
                if (afterCreate)
                    afterCreate();
            },
            &End);
    }

    void Key(uint8_t code, uint32_t mods = 0) { console.Key(uitest::KeyValue(code, mods)); }
    void Ctrl(uint8_t code) { Key(code, KeyEvent::kLeftCtrl); }
    void Type(std::string_view text)
    {
        for (char c : text)
            console.Key(uitest::KeyValue(static_cast<uint8_t>(c), 0, static_cast<uint8_t>(c)), c);
    }
    void Enter() { Key(Key::Enter); }
    // A key handed straight to the command line, for use inside `check`.
    void Press(uint8_t code, uint32_t mods = 0)
    {
        prompt.OnKey(KeyEvent { uitest::KeyValue(code, mods), 0 });
    }

    VRec RectOf(const VWnd* window) const
    {
        VRec rect;
        window->GetRect(&rect);
        return rect;
    }
    bool Shown(const VWnd* window) const { return window->GetFlags() & VWnd::kVisible; }
    std::string Row(int y) const
    {
        std::string text = console.Text();
        size_t start = 0;
        for (int i = 0; i < y; ++i)
            start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }
    const std::string& Dir() const { return m_dir; }
    void WriteFile(const std::string& path, const std::string& text = "")
    {
        std::ofstream(m_dir + "/" + path) << text;
    }
    int Stored(const char* section, const char* name, int fallback = -12345)
    {
        CfgHandle handle = CfgOpen(section);
        int32_t value = fallback;
        CfgQueryDw(handle, name, &value);
        CfgClose(handle);
        return value;
    }

    uitest::RecordingConsole console { 80, 25 };
    VPrompt prompt;

private:
    static int End()
    {
        if (s_current->m_check)
            s_current->m_check();
        return s_current->prompt.Destroy();
    }

    static inline PromptTest* s_current = nullptr;
    std::function<void()> m_check;
    ResModule m_language = 0;
    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_dir;
};
