// Test helpers for the panels' operations: a script that answers the
// dialogs and message boxes the panel opens, and two panels side by side
// over module 0 on a private directory tree, in English.
#pragma once

#include "fsmodule/FsJobWindow.h"
#include "panels/PanelTestKit.h"
#include "ui/V3State.h"
#include "ui/VDlg.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace paneltest {

// A dialog or message box as it came up: its title and the texts of its
// controls, joined by "|".
struct Seen {
    std::string title;
    std::string texts;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{\"" << seen.title << "\", \"" << seen.texts << "\"}";
}

// Answers, in order, the dialogs and message boxes that come up while a
// test runs; one beyond the replies is cancelled with Esc. Copy and delete
// progress windows are left alone, and so are the dialogs whose titles are
// in `ignored`. A dialog still up long after its answer (one that runs
// again) is answered once more.
class DialogScript {
public:
    struct Reply {
        std::optional<std::string> field; // put into the edit field 1007 first
        KeyEvent key;
        bool wait = false; // leave the dialog alone
    };
    static Reply Enter() { return { std::nullopt, uitest::Press(Key::Enter), false }; }
    static Reply Esc() { return { std::nullopt, uitest::Press(Key::Esc), false }; }
    static Reply Key(KeyEvent key) { return { std::nullopt, key, false }; }
    static Reply Type(char32_t ch) { return { std::nullopt, uitest::Typed(ch), false }; }
    static Reply Field(std::string text) { return { std::move(text), uitest::Press(Key::Enter), false }; }
    static Reply Wait() { return { std::nullopt, {}, true }; }

    std::vector<Reply> replies;
    std::vector<Seen> seen;
    std::set<std::string> ignored { "Folder sizes" };
    // Called as each dialog comes up, before it is answered.
    std::function<void(VDlg&)> onDialog;

    void Attach(uitest::RecordingConsole& console)
    {
        console.idleLeft = 1 << 30;
        console.onWait = [this, &console] { Answer(console); };
    }

private:
    static constexpr int kStalePasses = 150;

    static VDlg* FocusedDialog()
    {
        for (VWnd* window = VDesktop::GetFocus(); window != nullptr; window = window->GetParent()) {
            if (auto* dialog = dynamic_cast<VDlg*>(window))
                return dialog;
        }
        return nullptr;
    }

    static std::string Texts(const VDlg& dialog)
    {
        // In the order the controls were created; focus changes the
        // order of the children.
        std::vector<VWnd*> controls;
        for (int i = 0; i < dialog.ChildCount(); ++i)
            controls.push_back(dialog.Child(i));
        std::sort(controls.begin(), controls.end(),
            [](VWnd* a, VWnd* b) { return a->GetOrder() < b->GetOrder(); });
        std::string texts;
        for (VWnd* control : controls) {
            std::string text = control->GetText();
            if (!text.empty())
                texts += (texts.empty() ? "" : "|") + text;
        }
        return texts;
    }

    void Answer(uitest::RecordingConsole& console)
    {
        VDlg* dialog = FocusedDialog();
        if (dialog == nullptr || dynamic_cast<FsJobWindow::Dialog*>(dialog) != nullptr
            || ignored.count(dialog->GetText()) != 0)
            return;
        if (dialog->Serial() == m_answered && ++m_passes < kStalePasses)
            return;
        m_answered = dialog->Serial();
        m_passes = 0;
        seen.push_back({ dialog->GetText(), Texts(*dialog) });
        if (onDialog)
            onDialog(*dialog);
        Reply reply = Esc();
        if (!replies.empty()) {
            reply = replies.front();
            replies.erase(replies.begin());
        }
        if (reply.wait)
            return;
        if (reply.field)
            dialog->SetItemText(1007, reply.field->c_str());
        console.Key(reply.key.value, reply.key.ch);
    }

    uint64_t m_answered = 0;
    int m_passes = 0;
};

// Two panels over module 0, "left" and "right" directories of a private
// tree; the left panel is active.
class LocalPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VDesktop::Hooks() = {};
        char pattern[] = "/tmp/vantor-panel-ops-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* directory : { "left", "right", "config", "run" })
            std::filesystem::create_directories(Path(directory));
        // Settings and temporary copies stay inside the tree.
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Path("run").c_str(), 1);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        host.section = CfgOpen("Panels");
        ASSERT_EQ(PluginsLoad(PluginsDirectory(), 1), 0);
        m_cwd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    void TearDown() override
    {
        PluginsFree();
        CfgClose(host.section);
        CfgShutdown();
        if (m_cwd >= 0) {
            EXPECT_EQ(fchdir(m_cwd), 0);
            close(m_cwd);
        }
        std::filesystem::remove_all(m_root);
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
    bool Exists(const std::string& name) const
    {
        struct stat info {};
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
        });
        console.onWait = nullptr;
    }

    static std::string CursorName(const VFilePanel& panel)
    {
        return panel.CursorEntry() != nullptr ? panel.CursorEntry()->name : "";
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
    std::string m_root;
    int m_cwd = -1;
};

} // namespace paneltest
