// VFilePanel: Enter on a file (run a program, enter what a module accepts,
// else run the file through its association or the opener), viewing and
// editing, and putting names on the command line. Files inside a module
// are used through temporary copies.
#include "panels/EntryText.h"
#include "panels/PanelDialog.h"
#include "panels/PanelHost.h"
#include "panels/PanelLevels.h"
#include "panels/PanelText.h"
#include "panels/ShellWord.h"
#include "panels/TemporaryDirectory.h"
#include "panels/VFilePanel.h"
#include "platform/KernelCore.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/Util.h"
#include "vantor/VMsgBox.h"

namespace {

constexpr int kSaved = 2;
// Six lines of text.
constexpr VRec kNothingOpensRect(-1, -1, 64, 9);

// The first association whose mask matches the name, compared upper case.
const AssocEntry* FindAssociation(const std::vector<AssocEntry>& table, std::string_view name)
{
    std::string upper(name);
    Text::UpperInPlace(upper.data(), upper.size());
    for (const AssocEntry& entry : table) {
        if (MatchMask(upper.c_str(), entry.mask.c_str()))
            return &entry;
    }
    return nullptr;
}

// The byte offset of character `index` of `text` (its end when shorter).
size_t ByteOffset(std::string_view text, int index)
{
    size_t at = 0;
    for (int i = 0; i < index && at < text.size(); ++i)
        at += Text::Decode(text.substr(at)).size;
    return at;
}

// A temporary copy of one entry of a module, made the process's current
// directory while a command runs on it; removed at the end unless kept.
class TemporaryCopy {
public:
    TemporaryCopy(const PluginRecord& module, VInstance instance, const FileEntry& entry)
        : m_path(PanelLevels::CopyOut(module, instance, entry, kOpQuiet))
    {
        if (!m_path.empty())
            FsSetCwd(PanelLevels::DirectoryOf(m_path).c_str());
    }
    ~TemporaryCopy()
    {
        if (!m_path.empty() && !m_kept)
            PanelLevels::RemoveCopy(m_path);
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    // Empty when the copy could not be made.
    const std::string& Path() const { return m_path; }
    // Leaves the copy on disk.
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

// The viewer or editor had the focus: the active panel takes it back, with
// its key bar.
void FocusActivePanel()
{
    PanelHost* host = PanelHost::Get();
    if (host != nullptr && host->ActivePanel() != nullptr)
        host->ActivePanel()->SetFocus(1);
}

} // namespace

// Enter on a file: a program runs; a file some module opens is entered;
// anything else runs through its association or as a document.
int VFilePanel::RunCursorFile(bool reallyEnter)
{
    FileEntry entry = CursorEntry().ToRecord();
    std::string name(EntryName(entry));
    bool program = IsLocal() && IsProgramFile(PathOf(name));
    if (!(program && reallyEnter) && EnterFile() != 1)
        return 0;
    if (!reallyEnter)
        return 0;
    if (IsLocal())
        RunLocal(entry, program);
    else
        RunFromModule(entry);
    return 0;
}

void VFilePanel::RunLocal(const FileEntry& entry, bool program)
{
    std::string name(EntryName(entry));
    const AssocEntry* association = FindAssociation(Settings().fileAssoc, name);
    if (association != nullptr)
        RunCommandLine(association->command);
    else if (program || KeHasOpener())
        RunCommandLine(ShellWord(program ? "./" + name : name));
    else
        SayNothingOpens(name);
}

void VFilePanel::RunFromModule(const FileEntry& entry)
{
    if (m_module.VGetFiles == nullptr)
        return;
    const AssocEntry* association = FindAssociation(Settings().fileAssoc, EntryName(entry));
    if (association == nullptr && !KeHasOpener()) {
        SayNothingOpens(EntryName(entry));
        return;
    }
    std::string command
        = association != nullptr ? association->command : ShellWord(EntryName(entry));
    {
        TemporaryCopy copy(m_module, m_instance, entry);
        if (copy.Path().empty())
            return;
        RunCommandLine(command);
    }
    SetFocus(1);
}

// Without a way to open a document, the shell would only fail on the name
// behind the panels and the history would fill with file names: the user
// is told instead, and how to give such files a program.
void VFilePanel::SayNothingOpens(std::string_view name)
{
    std::string text = ResText(kStrNothingOpens);
    std::string title(name.substr(0, Text::FitStart(name, kNothingOpensRect.w - 6).bytes));
    VMessageBox(nullptr, kNothingOpensRect, title.c_str(), text.c_str(), VMsgBox::kOk, VMsgBox::kOk,
        VWnd::kNoSwitch);
}

void VFilePanel::RunCommandLine(const std::string& command)
{
    PanelHost* host = PanelHost::Get();
    if (host == nullptr)
        return;
    host->SetPromptText(command.c_str());
    host->RunPrompt();
}

void VFilePanel::ViewOrEdit(bool edit)
{
    PanelEntry entry = CursorEntry();
    if (!entry || IsDirectoryEntry(entry))
        return;
    if (IsLocal())
        ViewOrEditLocal(std::string(EntryName(entry)), edit);
    else if (m_module.VGetFiles != nullptr)
        ViewOrEditFromModule(entry.ToRecord(), edit);
}

// The association of the name runs, else the built-in viewer or editor
// on the file. `name` may also be a path, relative to the directory.
void VFilePanel::ViewOrEditLocal(const std::string& name, bool edit)
{
    const PanelSettings& settings = Settings();
    const AssocEntry* association
        = FindAssociation(edit ? settings.editAssoc : settings.viewAssoc, name);
    std::string path = !name.empty() && name[0] == '/' ? name : PathOf(name);
    if (association != nullptr)
        RunCommandLine(association->command);
    else if (edit)
        PanelHost::Edit(path.c_str());
    else
        PanelHost::View(path.c_str());
    FocusActivePanel();
    if (edit)
        RereadBoth();
}

// An edited copy goes back into the module when an association ran on it
// or the editor saved it, as long as the panel still shows that instance.
void VFilePanel::ViewOrEditFromModule(const FileEntry& entry, bool edit)
{
    const PanelSettings& settings = Settings();
    const AssocEntry* association
        = FindAssociation(edit ? settings.editAssoc : settings.viewAssoc, EntryName(entry));
    VInstance instance = m_instance;
    TemporaryCopy copy(m_module, m_instance, entry);
    if (copy.Path().empty())
        return;
    int result = 0;
    if (association != nullptr)
        RunCommandLine(association->command);
    else
        result = edit ? PanelHost::Edit(copy.Path().c_str()) : PanelHost::View(copy.Path().c_str());
    FocusActivePanel();
    // Removing a copy that did not go back would lose the edit.
    if (edit && (association != nullptr || result == kSaved) && m_instance == instance
        && !PutBackCopy(copy.Path()))
        copy.Keep();
}

// Shift+F3 and Shift+F4: a file named in a dialog, the cursor's name
// proposed. After editing, the cursor goes to the file, which may be new.
void VFilePanel::ViewOrEditByName(bool edit)
{
    PanelEntry entry = CursorEntry();
    if (!IsLocal())
        return;
    std::string name;
    if (!panel_dialog::Run(
            edit ? kDlgEditByName : kDlgViewByName,
            [&](VDlg& dialog) {
                panel_dialog::Propose(dialog, panel_dialog::kField,
                    entry && !IsParentEntry(entry) ? std::string(EntryName(entry)) : "");
            },
            [&](VDlg& dialog) { name = dialog.GetItemText(panel_dialog::kField); })
        || name.empty())
        return;
    ViewOrEditLocal(name, edit);
    if (edit && name.find('/') == std::string::npos && FileExists(PathOf(name))) {
        m_cursorName = name;
        m_cursor = -1;
        Reread();
        Redraw();
    }
}

// Ctrl+Enter, Ctrl+J: the cursor's name; Ctrl+F: its full path. Quoted for
// the shell when needed, followed by a blank, at the command line's cursor.
void VFilePanel::InsertIntoCommandLine(bool fullPath)
{
    PanelHost* host = PanelHost::Get();
    PanelEntry entry = CursorEntry();
    if (host == nullptr || !entry)
        return;
    std::string word = ShellWord(fullPath ? PathOf(EntryName(entry)) : EntryName(entry)) + " ";
    std::string text = host->PromptText();
    int cursor = host->PromptCursor();
    text.insert(ByteOffset(text, cursor), word);
    host->SetPromptText(text.c_str());
    host->SetPromptCursor(cursor + CharCount(word));
}
