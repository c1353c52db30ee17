// VPrompt: running the command line.
#include "app/PromptText.h"
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "platform/ConsoleCore.h"
#include "res/Commands.h"
#include "vantor/Console.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/Plugin.h"
#include "vantor/VDesktop.h"
#include "viewer/VViewer.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return "/";
}

// Through the console, so that the line is kept on the user screen too.
void Print(const std::string& text) { ConUserPrint(text.data(), text.size()); }

} // namespace

// The line as typed, with %f and %F made the name under the active panel's
// cursor and its full path, quoted for the shell so that a name never runs
// as shell code. The line is never cut: a command cut short could be
// another command.
int VPrompt::Run()
{
    std::string line = ExpandCommand(GetText(), CurrentExpansion());
    std::optional<int> changed = ChangeDirectory(line);
    int result = 0;
    bool ran = false;
    if (changed) {
        result = *changed;
        SetPromptText(nullptr);
    } else if (!line.empty()) {
        result = RunChild(line);
        ran = true;
    }
    if (!line.empty())
        m_history.Add(line);
    if (ran) {
        SetPromptText(nullptr);
        VDesktop::Resume();
        OnCommand(kCmdReread);
        OnCommand(kCmdRereadLeft);
        // Run with the panels hidden, the command's output stays in view.
        if (PanelsPresent() && !ActiveShown() && !(m_active->Partner()->GetFlags() & kVisible))
            ShowUserScreen();
    }
    return result;
}

Expansion VPrompt::CurrentExpansion() const
{
    PanelEntry entry = m_active ? m_active->CursorEntry() : PanelEntry();
    if (!entry || entry.Name().empty())
        return {};
    std::string directory;
    if (m_active->IsLocal()) {
        directory = m_active->GetDirectory();
    } else {
        char cwd[kPathSize] = "";
        FsGetCwd(cwd, sizeof cwd);
        directory = cwd;
    }
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return { ShellQuoted(entry.NameText()), ShellQuoted(directory + entry.NameText()) };
}

// "cd" and "chdir" change the active panel's directory; nothing when the
// line is another command. Like the shell's cd, an empty argument and "~"
// lead home, and a relative path is taken from the panel's directory.
std::optional<int> VPrompt::ChangeDirectory(const std::string& line)
{
    if (m_active == nullptr)
        return std::nullopt;
    std::optional<std::string> argument = DirectoryChangeArgument(line);
    if (!argument)
        return std::nullopt;
    std::string target = DirectoryChangeTarget(*argument, HomeDirectory());
    // ".." is handed on as it is, so that the cursor lands on the directory left.
    if (m_active->IsLocal() && target != "..")
        target = ResolvePath(m_active->GetDirectory(), target);
    return m_active->ChangeDir(target.c_str(), 0);
}

// The child runs on the terminal, after the line that says where and what.
int VPrompt::RunChild(const std::string& line)
{
    VDesktop::SetTitle(line.c_str());
    VDesktop::Suspend();
    Print(std::string(m_path.data()) + ">" + line + "\n");
    int result = KeExec(line.c_str());
    Print("\n\n");
    return result;
}

// The file panels' F3 and Shift+F3: the built-in viewer over the desktop.
int VPrompt::ViewFile(const char* path) { return VViewFile(path, 0, 0, -1, -1, 0); }
