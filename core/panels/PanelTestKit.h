// Test helpers for the panels: a module over directories held in memory,
// a controller that records what the panels ask of it, a language with the
// panels' texts, and a known palette.
#pragma once

#include "fsmodule/FsJobWindow.h"
#include "panels/PanelHost.h"
#include "panels/VFilePanel.h"
#include "ui/ControlsTestKit.h"
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"
#include "vantor/CodePage.h"
#include "vantor/VDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace paneltest {

// One entry of a directory of the fake module.
struct FakeFile {
    std::string name;
    uint32_t attributes = kFileArchive;
    uint64_t size = 0;
    int64_t modified = 0;
    int64_t created = 0;
    int64_t accessed = 0;
    uint64_t packed = 0;
    std::string description;
};

inline FakeFile File(std::string name, uint64_t size = 0, int64_t modified = 0)
{
    FakeFile file;
    file.name = std::move(name);
    file.size = size;
    file.modified = modified;
    return file;
}
inline FakeFile Folder(std::string name, int64_t modified = 0)
{
    FakeFile folder = File(std::move(name), 0, modified);
    folder.attributes = kFileDirectory;
    return folder;
}
inline FakeFile Up() { return Folder(".."); }

// A module instance over directories in memory: paths map to their
// entries (".." included where it belongs). The instance is the object.
class FakeModule {
public:
    std::map<std::string, std::vector<FakeFile>> directories;
    std::string current = "/";
    const char* title = nullptr;
    bool failListing = false;
    bool local = false; // true would let the panel move the process's directory
    // A plug-in level: ".." at the root leaves the level through the panel.
    VFilePanel* panel = nullptr;
    bool closeAtRoot = false;
    VCompareFn compare = nullptr;
    // What the panel did to the instance.
    int openListings = 0;
    int closes = 0;
    std::vector<std::string> directoryCalls;
    std::vector<int> keysSeen;
    bool takeKeys = false;

    PluginRecord Record()
    {
        PluginRecord record {};
        record.VClosePlugin = [](VInstance self) { return ++Of(self).closes, 0; };
        record.VSetDirectory = SetDirectory;
        record.VGetFlags = [](VInstance self) { return Of(self).local ? 1 : 0; };
        record.VGetDirectory = [](VInstance self) { return Of(self).current.c_str(); };
        record.VFindFiles = FindFiles;
        record.VFindClose = FindClose;
        record.VCompare = compare;
        record.VProcessInput = [](VInstance self, const KeyEvent* key) {
            Of(self).keysSeen.push_back(key->Code());
            return Of(self).takeKeys ? 0 : 1;
        };
        record.VGetTitle = [](VInstance self) { return Of(self).title; };
        return record;
    }
    VInstance Instance() { return this; }

private:
    static FakeModule& Of(VInstance self) { return *static_cast<FakeModule*>(self); }

    static std::string Join(const std::string& directory, const std::string& name)
    {
        if (!name.empty() && name[0] == '/')
            return name;
        if (name == "..") {
            size_t slash = directory.rfind('/');
            return slash == 0 ? "/" : directory.substr(0, slash);
        }
        return directory == "/" ? "/" + name : directory + "/" + name;
    }

    static int SetDirectory(VInstance self, const char* path, uint32_t)
    {
        FakeModule& module = Of(self);
        module.directoryCalls.push_back(path);
        if (module.closeAtRoot && module.current == "/" && std::strcmp(path, "..") == 0)
            return VPanelClosePlugin(module.panel), 0;
        std::string target = Join(module.current, path);
        if (module.directories.count(target) == 0)
            return -1;
        module.current = target;
        return 0;
    }

    static int FindFiles(VInstance self, FileEntry** entries, int* count, uint32_t)
    {
        FakeModule& module = Of(self);
        if (module.failListing)
            return -1;
        const std::vector<FakeFile>& files = module.directories[module.current];
        *count = static_cast<int>(files.size());
        *entries = new FileEntry[files.size()] {};
        for (size_t i = 0; i < files.size(); ++i)
            Fill((*entries)[i], files[i]);
        ++module.openListings;
        return 0;
    }

    static void Fill(FileEntry& entry, const FakeFile& file)
    {
        entry.size = sizeof(FileEntry);
        entry.name = strdup(file.name.c_str());
        entry.attributes = file.attributes;
        entry.SetFileSize(file.size);
        entry.SetPackedSize(file.packed);
        entry.modificationTime = file.modified;
        entry.creationTime = file.created;
        entry.accessTime = file.accessed;
        entry.description = strdup(file.description.c_str());
        entry.secondText = strdup("");
    }

    static int FindClose(VInstance self, FileEntry* entries, int count)
    {
        for (int i = 0; i < count; ++i) {
            free(entries[i].name);
            free(entries[i].description);
            free(entries[i].secondText);
        }
        delete[] entries;
        --Of(self).openListings;
        return 0;
    }
};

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
    static Reply Field(std::string text)
    {
        return { std::move(text), uitest::Press(Key::Enter), false };
    }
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

// The controller as the panels see it.
class TestHost final : public PanelHost {
public:
    TestHost() { PanelHost::Set(this); }
    ~TestHost() override { PanelHost::Set(nullptr); }

    const PanelSettings& Settings() const override { return settings; }
    CfgHandle PanelsSection() const override { return section; }
    VFilePanel* ActivePanel() const override { return active; }
    void SetActivePanel(VFilePanel* panel) override { active = panel; }
    void FocusCommandLine() override
    {
        if (commandLine != nullptr)
            commandLine->SetFocus(1);
    }
    VMenu* MenuBar() override { return menuBar; }
    char* PromptPath() override { return path; }
    void SetPromptPath(const char* text) override
    {
        std::snprintf(path, sizeof path, "%s", text != nullptr ? text : "");
    }
    std::string PromptText() const override { return text; }
    void SetPromptText(const char* value) override { text = value != nullptr ? value : ""; }
    int PromptCursor() const override { return cursor; }
    void SetPromptCursor(int index) override { cursor = index; }
    // Like the command line, running empties it.
    int RunPrompt() override
    {
        ran.push_back(text);
        if (onRun)
            onRun();
        text.clear();
        cursor = 0;
        return 0;
    }
    // The viewer and editor: each call is noted, and `onView` or `onEdit`
    // (when set) gives the result.
    int ViewFile(const char* file) override
    {
        viewed.push_back(file);
        return onView ? onView(file) : 0;
    }
    int EditFile(const char* file) override
    {
        edited.push_back(file);
        return onEdit ? onEdit(file) : 0;
    }

    PanelSettings settings;
    CfgHandle section = nullptr;
    VFilePanel* active = nullptr;
    VWnd* commandLine = nullptr;
    VMenu* menuBar = nullptr;
    char path[512] = {};
    std::string text;
    int cursor = 0;
    // The command lines run, in order.
    std::vector<std::string> ran;
    std::vector<std::string> viewed;
    std::vector<std::string> edited;
    std::function<void()> onRun;
    std::function<int(const char*)> onView;
    std::function<int(const char*)> onEdit;
};

// The panels' texts, short enough to check layouts by eye.
inline constexpr const char* kPanelLanguage = R"(
strings
    1       "Test"
    1000    " in %d selected"
    1001    " in %d dirs, %d files"
    1002    "DIR"
    1003    "UP"
    1004    "Name"
    1005    "Size"
    1006    "ATime"
    1007    "CTime"
    1008    "Time"
    1012    "ADate"
    1013    "CDate"
    1014    "Date"
    1038    "Plain"
    1039    "Packed"
    1040    "Descr"
    1041    "Attr"
    1148    "Search: "
end
)";

// The panel colours as numbers that say what they are: entry 17 is 0x17,
// 18 is 0x18, and so on; restored afterwards.
class PaletteScope {
public:
    PaletteScope()
    {
        std::memcpy(m_saved, ColGetPalette(), sizeof m_saved);
        for (int entry : { kPalPanel, kPalPanelFrame, kPalPanelCursor, kPalPanelSelected,
                 kPalPanelSelectedCursor, kPalPanelHeader })
            ColGetPalette()[entry] = static_cast<uint8_t>(entry / 10 * 16 + entry % 10);
    }
    ~PaletteScope() { std::memcpy(ColGetPalette(), m_saved, sizeof m_saved); }

private:
    uint8_t m_saved[kPaletteSize];
};

// A key as the console delivers it.
inline KeyEvent Press(uint8_t code, uint32_t mods = 0) { return uitest::Press(code, mods); }
inline KeyEvent CtrlLetter(char letter)
{
    return Press(static_cast<uint8_t>(Key::LetterA + (letter - 'a')), KeyEvent::kLeftCtrl);
}
inline KeyEvent FKey(int number, uint32_t mods = 0)
{
    return Press(static_cast<uint8_t>(Key::F1 + number - 1), mods);
}

// The names of a panel's rows, in display order.
inline std::vector<std::string> RowNames(const VFilePanel& panel)
{
    std::vector<std::string> names;
    for (int i = 0; i < panel.ListedCount(); ++i)
        names.push_back(panel.Listing()[i].NameText());
    return names;
}

// A file panel on a screen of its own size, showing a fake module, active
// under a test controller.
class FilePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::Hooks() = {};
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // Runs `body` with the panel created at `rect` on a `w` × `h` screen.
    template<typename Panel = VFilePanel, typename Body>
    void WithPanel(int w, int h, Body body, VRec rect = {})
    {
        uitest::RecordingConsole console(w, h);
        script.Attach(console);
        m_console = &console;
        uitest::RunDesktop([&] {
            Panel panel;
            module.panel = &panel;
            panel.Create("", rect.w > 0 ? rect : VRec(0, 0, w, h), nullptr, 0, 0);
            panel.OpenInstance(module.Record(), module.Instance());
            panel.SetFocus(1);
            body(panel);
            panel.Destroy();
            module.panel = nullptr;
        });
        m_console = nullptr;
    }
    // The screen while a WithPanel body runs.
    std::string Picture() const { return m_console->Text(); }
    std::string Attrs() const { return m_console->Attrs(); }
    const Cell& At(int x, int y) const { return m_console->At(x, y); }
    // The characters of `count` screen cells from (x, y), as UTF-8.
    std::string Cells(int x, int y, int count) const
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const Cell& cell = At(x + i, y);
            char utf8[4];
            if (cell.wide != 2)
                text.append(utf8, Text::Encode(cell.ch, utf8));
        }
        return text;
    }

    TestHost host;
    uitest::LanguageScope language { uitest::LanguageScope::FromText(kPanelLanguage) };
    PaletteScope palette;
    FakeModule module;
    DialogScript script;

private:
    uitest::RecordingConsole* m_console = nullptr;
};

} // namespace paneltest
