// VPrompt: the user menu (F2) and running the item chosen in it.
#include "app/VPrompt.h"
#include "app/VUserMenu.h"
#include "panels/VFilePanel.h"
#include "res/ResText.h"

void VPrompt::ShowUserMenu()
{
    std::string title = ResText(kStrUserMenuTitle);
    VUserMenu::Records records;
    VUserMenu menu;
    menu.Build(m_userMenu, title.empty() ? nullptr : title.c_str(), records);
    int chosen = menu.DoModal();
    UserMenuItem* item = menu.Chosen(chosen);
    // The commands are copied: running them may not touch the tree, but
    // nothing here should depend on that.
    std::array<std::string, UserMenuItem::kCommands> commands;
    if (item != nullptr)
        commands = item->commands;
    menu.Destroy();
    if (item != nullptr)
        RunUserCommands(commands);
}

// The lines up to the first empty one run as if typed, with the panels
// hidden so that their output stays in view; a line that fails shows its
// failure there like any other command, and the next line still runs.
void VPrompt::RunUserCommands(const std::array<std::string, UserMenuItem::kCommands>& commands)
{
    VFilePanel* active = m_active;
    VPanel* partner = active != nullptr ? active->Partner() : nullptr;
    bool activeShown = active != nullptr && (active->GetFlags() & kVisible);
    bool partnerShown = partner != nullptr && (partner->GetFlags() & kVisible);
    if (partner != nullptr)
        partner->Show(0);
    if (active != nullptr)
        active->Show(0);
    for (const std::string& line : commands) {
        if (line.empty())
            break;
        SetPromptText(line.c_str());
        Run();
    }
    if (partner != nullptr)
        partner->Show(partnerShown);
    if (active != nullptr)
        active->Show(activeShown);
}
