// Test helpers for the panels' operations: two panels side by side over
// module 0 on a private directory tree, in English, with a script that
// answers their dialogs.
#pragma once

#include "fsmodule/FsModule.h"
#include "kit/TempDir.h"
#include "panels/PanelTestKit.h"
#include "ui/Desktop.h"
#include "ui/V3State.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace paneltest {

// Two panels over module 0, "left" and "right" directories of a private
// tree; the left panel is active.
class LocalPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::Hooks() = {};
        m_temp = std::make_unique<testkit::TempDir>("panel-ops");
        ASSERT_FALSE(m_temp->Path().empty());
        m_root = m_temp->Path();
        for (const char* directory : { "left", "right", "config", "run", "bin" })
            std::filesystem::create_directories(Path(directory));
        // Settings and temporary copies stay inside the tree.
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Path("run").c_str(), 1);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        host.section = CfgOpen("Panels");
        FsModuleRegister();
        ASSERT_EQ(PluginsLoad(PluginsDirectory(), 1), 0);
        m_cwd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        // Documents have an opener, whatever the machine has installed.
        const char* path = std::getenv("PATH");
        m_savedPath = path != nullptr ? path : "";
        MakeFile("bin/xdg-open", "#!/bin/sh\n");
        chmod(Path("bin/xdg-open").c_str(), 0755);
        setenv("PATH", Path("bin").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        PluginsFree();
        CfgClose(host.section);
        CfgShutdown();
        if (m_cwd >= 0) {
            EXPECT_EQ(fchdir(m_cwd), 0);
            close(m_cwd);
        }
        m_temp.reset();
    }

    virtual const char* PluginsDirectory() const { return "/nonexistent"; }

    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    // What is left in the private temporary directory.
    std::vector<std::string> TemporaryLeftovers() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(Path("run/vantor"), error))
            names.push_back(item.path().filename().string());
        return names;
    }
    void MakeFile(const std::string& name, const std::string& data = "data") const
    {
        std::ofstream(Path(name), std::ios::binary) << data;
    }
    void MakeDir(const std::string& name) const { std::filesystem::create_directories(Path(name)); }
    // Takes the opener (xdg-open) away.
    void RemoveOpener() const { std::filesystem::remove(Path("bin/xdg-open")); }
    bool Exists(const std::string& name) const
    {
        struct stat info { };
        return lstat(Path(name).c_str(), &info) == 0;
    }
    std::string Contents(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs `body` with both panels on the screen, the left one active.
    template<typename Body> void WithPanels(Body body)
    {
        uitest::RecordingConsole console(100, 30);
        script.Attach(console);
        uitest::RunDesktop([&] {
            // As in the program, the command line keeps the keyboard focus
            // while a panel is active.
            uitest::TestWindow commandLine(nullptr);
            commandLine.Create("", VRec(0, 29, 100, 1), nullptr, VWnd::kVisible, 0);
            host.commandLine = &commandLine;
            VFilePanel left;
            VFilePanel right;
            left.Create("", VRec(0, 0, 50, 28), nullptr, VWnd::kVisible, 0);
            right.Create("", VRec(50, 0, 50, 28), nullptr, VWnd::kVisible, 0);
            left.SetPartner(&right);
            right.SetPartner(&left);
            for (VFilePanel* panel : { &right, &left }) {
                ASSERT_EQ(panel->OpenModule(0, 0, 0), 0);
                std::string directory = Path(panel == &left ? "left" : "right");
                ASSERT_EQ(panel->ChangeDir(directory.c_str(), 0), 0);
                panel->SetFocus(1);
            }
            body(left, right);
            right.Destroy();
            left.Destroy();
            host.commandLine = nullptr;
            commandLine.Destroy();
        });
        console.onWait = nullptr;
    }

    static std::string CursorName(const VFilePanel& panel)
    {
        return panel.CursorEntry().NameText();
    }
    // Moves the cursor to the row named `name`.
    static void Seek(VFilePanel& panel, const std::string& name)
    {
        panel.OnKey(uitest::Press(Key::Home));
        while (CursorName(panel) != name && panel.GetCurPos() + 1 < panel.RowCount())
            panel.OnKey(uitest::Press(Key::Down));
        ASSERT_EQ(CursorName(panel), name);
    }
    // Selects the rows named.
    static void Select(VFilePanel& panel, std::initializer_list<std::string> names)
    {
        for (const std::string& name : names) {
            Seek(panel, name);
            panel.OnKey(uitest::Press(Key::Insert));
        }
    }
    // "+" for each selected row, "-" for the others.
    static std::string Marks(const VFilePanel& panel)
    {
        std::string marks;
        for (int row = 0; row < panel.RowCount(); ++row)
            marks += panel.IsRowSelected(row) ? '+' : '-';
        return marks;
    }

    TestHost host;
    uitest::LanguageScope language { uitest::LanguageScope::English() };
    DialogScript script;
    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_savedPath;
    std::string m_root;
    int m_cwd = -1;
};

} // namespace paneltest
