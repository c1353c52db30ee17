// VPrompt: choosing the language of the program's texts while it runs.
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "res/ResCore.h"
#include "res/ResText.h"
#include "vantor/Fs.h"
#include "vantor/Res.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Regular files only: no directories, hidden or system entries.
constexpr uint32_t kLanguageFiles = 0x53;
constexpr const char* kUnnamed = "?????";

struct FindCloser {
    void operator()(FsFindContext* context) const { FsFindClose(context); }
};

// The language files of the program directory, sorted by name so that the
// menu keeps its order from run to run.
std::vector<std::string> LanguageFiles(const std::string& directory)
{
    std::vector<std::string> names;
    std::unique_ptr<FsFindContext, FindCloser> listing(
        FsFindInit(directory.c_str(), "Lang*.lng", kLanguageFiles));
    int count = 0;
    FsEntry* entries = listing ? FsFind(listing.get(), 0, &count) : nullptr;
    for (int i = 0; entries != nullptr && i < count; ++i)
        names.emplace_back(entries[i].name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string PathIn(const std::string& directory, const std::string& name)
{
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

// "file, name": the language's own name, or a mark when it has none; empty
// when the file cannot be read as a language file.
std::string LanguageItem(const std::string& directory, const std::string& file)
{
    ResModule module = ResLoadLanguage(PathIn(directory, file).c_str());
    if (module == 0)
        return {};
    char* name = ResLoadString(module, kStrLanguageName);
    std::string item = file + ", " + (name != nullptr ? name : kUnnamed);
    ResFreeString(name);
    ResFreeLanguage(module);
    return item;
}

} // namespace

void VPrompt::ChooseLanguage()
{
    std::vector<std::string> files = LanguageFiles(m_programDir);
    std::string title = ResText(kStrLanguageTitle);
    ResMenu list { 0, title.empty() ? nullptr : title.data(), nullptr };
    VMenu menu;
    menu.CreateFromList(&list, VRec(-1, -1, 0, 0), nullptr, VMenu::kVertical | kNoSwitch, 0);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string text = LanguageItem(m_programDir, files[i]);
        if (!text.empty())
            menu.InsertItem(ResMenuItem { static_cast<uint32_t>(i), 0, nullptr, text.data() }, -1);
    }
    int chosen = menu.DoModal();
    menu.Destroy();
    if (chosen >= 0 && chosen < static_cast<int>(files.size()))
        SwitchLanguage(files[chosen]);
}

// The menu bar is built again from the new file, keeping whether it is
// always shown; the panels list again, with the new texts in their frames,
// columns and key bar.
void VPrompt::SwitchLanguage(const std::string& file)
{
    ResModule module = ResLoadLanguage(PathIn(m_programDir, file).c_str());
    if (module == 0)
        return;
    uint32_t kept = m_menuBar.GetFlags() & (kVisible | VMenu::kHideOnClose);
    m_menuBar.Destroy();
    ResModule old = ResGetLanguage();
    ResSetLanguage(module);
    ResFreeLanguage(old);
    m_chosenLanguage = file;
    VRec prompt;
    GetRect(&prompt);
    m_menuBar.CreateFromResource(kMenuBar, VRec(0, 0, prompt.w, 1), nullptr, kept);
    m_menuBar.SetOwner(this);
    VDesktop::RedrawAll();
    RereadPanels();
    if (m_active != nullptr)
        m_active->SetFocus(1);
}
