// VPrompt::OnCommand: what every command number does. The command list
// says where each one goes: to the active panel, to the panel of one side,
// to a handler here, or to a message that it is not available yet.
#include "app/ConfigNotices.h"
#include "app/VPrompt.h"
#include "editor/VEditor.h"
#include "panels/VFilePanel.h"
#include "platform/ConsoleCore.h"
#include "res/Commands.h"
#include "res/ResText.h"
#include "ui/MenuText.h"
#include "vantor/CodePage.h"
#include "vantor/Plugin.h"
#include "vantor/Res.h"
#include "vantor/VDesktop.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <memory>

namespace {

// Choosing a colour or switching the panels off leaves the menu bar open,
// so the user sees the effect and goes on from where they were.
bool KeepsMenuBarOpen(int code) { return code == kCmdPanelsOnOff || IsColourCommand(code); }

bool IsShown(const VWnd* window)
{
    return window != nullptr && (window->GetFlags() & VWnd::kVisible);
}

// A menu's title: null when the language has none.
char* TitleOf(std::string& text) { return text.empty() ? nullptr : text.data(); }

// Where a window of `size` centred on a span starts: moved back so that it
// ends inside `limit` (a wide disk menu over the right panel would run off
// the screen), never before 0.
int16_t CentredStart(int start, int span, int size, int limit)
{
    int centred = std::min(start + span / 2 - size / 2, limit - size);
    return static_cast<int16_t>(std::max(centred, 0));
}

// Centres a menu on a rectangle, inside the screen where it fits.
void CentreOn(VMenu& menu, VRec target, VRec screen)
{
    VRec rect;
    menu.GetRect(&rect);
    rect.x = CentredStart(target.x, target.w, rect.w, screen.w);
    rect.y = CentredStart(target.y, target.h, rect.h, screen.h);
    menu.Move(rect);
}

// Module menus' items carry (module index + 1) in their high 16 bits.
template<typename Fetch> void AddModuleItems(VMenu& menu, Fetch fetch)
{
    PluginRecord record;
    for (int module = 0; PluginGet(module, &record) == 0; ++module) {
        ResMenuItem* items = nullptr;
        int count = fetch(record, &items);
        for (int i = 0; items != nullptr && i < count; ++i) {
            ResMenuItem item = items[i];
            item.value = (item.value & 0xFFFF) | uint32_t(module + 1) << 16;
            menu.InsertItem(item, -1);
        }
    }
}

} // namespace

int VPrompt::OnCommand(int code)
{
    if (!KeepsMenuBarOpen(code))
        m_menuBar.Close();
    const CommandRange* range = FindCommand(code);
    switch (range != nullptr ? range->route : CommandRoute::Own) {
    case CommandRoute::ActivePanel:
        if (m_active != nullptr)
            m_active->OnCommand(code);
        break;
    case CommandRoute::LeftPanel: SendTo(Side::Left, code + range->shift); break;
    case CommandRoute::RightPanel: SendTo(Side::Right, code + range->shift); break;
    case CommandRoute::Controller: RunCommand(code); break;
    case CommandRoute::Later: NotAvailable(); break;
    case CommandRoute::Own: VWnd::OnCommand(code); break;
    }
    return 0;
}

// The commands the controller carries out itself.
void VPrompt::RunCommand(int code)
{
    switch (code) {
    case kCmdExit: VDesktop::Quit(0); break;
    case kCmdSwapPanels: SwapPanels(); break;
    case kCmdPanelsOnOff: TogglePanels(); break;
    case kCmdScreenSaver: VScreenSaver(); break;
    case kCmdCommandsMenu: ShowCommandsMenu(); break;
    case kCmdLeftDiskMenu: ShowDiskMenu(Side::Left); break;
    case kCmdRightDiskMenu: ShowDiskMenu(Side::Right); break;
    case kCmdDefaultPalette:
        ColDefaultPalette();
        RebuildPanelViews();
        VDesktop::RedrawAll();
        break;
    case kCmdHistoryMenu: ShowHistoryMenu(); break;
    case kCmdStoreSettings: StoreNow(); break;
    case kCmdConfirmations: EditConfirmations(); break;
    case kCmdPanelSettings: EditPanelOptions(); break;
    case kCmdInterface: EditInterface(); break;
    case kCmdSystemSettings: EditSystemSettings(); break;
    case kCmdLanguage: ChooseLanguage(); break;
    case kCmdUserMenu: ShowUserMenu(); break;
    case kCmdAbout: ShowAbout(); break;
    case kCmdHighlighting: EditHighlights(); break;
    case kCmdColourSchemes: EditSchemes(); break;
    case kCmdViewAssociations:
    case kCmdEditAssociations:
    case kCmdFileAssociations: EditAssociations(code); break;
    default:
        if (code >= kCmdEditViewMode && code < kCmdEditViewMode + 10)
            EditViewMode(code - kCmdEditViewMode);
        else if (IsColourCommand(code))
            ChoosePaletteEntry(code);
        else
            VWnd::OnCommand(code);
        break;
    }
}

void VPrompt::SendTo(Side side, int code)
{
    if (VFilePanel* panel = PanelAt(side))
        panel->OnCommand(code);
}

// The panels change places; the active one stays active, on the other side.
void VPrompt::SwapPanels()
{
    if (!PanelsPresent())
        return;
    VFilePanel* active = m_active;
    VPanel* partner = active->Partner();
    active->Show(0);
    partner->Show(0);
    VRec activeRect;
    VRec partnerRect;
    active->GetRect(&activeRect);
    partner->GetRect(&partnerRect);
    active->Move(partnerRect);
    partner->Move(activeRect);
    partner->SetFocus(1);
    active->SetFocus(1);
}

// Hides both panels, each remembering whether it was shown, so the output
// of the last child program shows around the command line; or brings back
// those that were shown (both, when neither was).
void VPrompt::TogglePanels()
{
    if (!PanelsPresent())
        return;
    VFilePanel* active = m_active;
    VPanel* partner = active->Partner();
    if (IsShown(active) || IsShown(partner)) {
        active->SetWasVisible(IsShown(active));
        partner->SetWasVisible(IsShown(partner));
        partner->Show(0);
        active->Show(0);
        ShowUserScreen();
        return;
    }
    LeaveUserScreen();
    if (!active->WasVisible() && !partner->WasVisible()) {
        active->SetWasVisible(true);
        partner->SetWasVisible(true);
    }
    partner->Show(partner->WasVisible());
    active->Show(active->WasVisible());
}

void VPrompt::ShowUserScreen()
{
    if (!ConGetCapture())
        ConShowMainScreen(1);
}

// Back on the desktop's own screen, which is blank: everything is drawn anew.
void VPrompt::LeaveUserScreen()
{
    if (ConMainScreenShown() && ConShowMainScreen(0) == 0)
        VDesktop::Resize(DesktopRect());
}

void VPrompt::ShowDiskMenu(Side side)
{
    VFilePanel* target = PanelAt(side);
    if (target == nullptr)
        return;
    VRec rect;
    target->GetRect(&rect);
    std::string title = ResText(kStrDiskMenuTitle);
    ResMenu list { 0, TitleOf(title), nullptr };
    m_diskMenu.CreateFromList(&list, VRec(rect.x, rect.y, 22, -1), nullptr, VMenu::kVertical, 2);
    AddModuleItems(m_diskMenu, [](const PluginRecord& record, ResMenuItem** items) {
        return record.VCreateDiskMenu ? record.VCreateDiskMenu(items) : 0;
    });
    CentreOn(m_diskMenu, rect, DesktopRect());
    int& remembered = side == Side::Left ? m_leftDiskPos : m_rightDiskPos;
    m_diskMenu.SetCurrent(remembered);
    int chosen = m_diskMenu.DoModal();
    if (chosen != -1)
        remembered = m_diskMenu.GetCurrent();
    m_diskMenu.Destroy();
    if (chosen != -1)
        OpenChosenModule(*target, chosen, 0);
}

void VPrompt::ShowCommandsMenu()
{
    std::string title = ResText(kStrCommandsTitle);
    ResMenu list { 0, TitleOf(title), nullptr };
    VMenu menu;
    menu.CreateFromList(&list, VRec(-1, -1, 22, 0), nullptr, VMenu::kVertical | kNoSwitch, 0);
    VFilePanel* panel = m_active;
    AddModuleItems(menu, [panel](const PluginRecord& record, ResMenuItem** items) {
        return record.VCreateCommandsMenu ? record.VCreateCommandsMenu(items, panel) : 0;
    });
    // An empty frame would look like a fault: say why there is nothing.
    if (menu.ItemCount() == 0) {
        menu.Destroy();
        std::string text = ResText(kStrNoPluginCommands);
        VMessageBox(nullptr, VRec(-1, -1, 40, 4), title.c_str(), text.c_str(), VMsgBox::kOk,
            VMsgBox::kOk, VMsgBox::kCentred);
        return;
    }
    CentreOn(menu, DesktopRect(), DesktopRect());
    int chosen = menu.DoModal();
    menu.Destroy();
    if (chosen != -1 && m_active != nullptr)
        OpenChosenModule(*m_active, chosen, kOpFromCommandsMenu);
}

// The panel opens the module of the chosen item; it is shown, and takes
// the focus unless its partner has it.
void VPrompt::OpenChosenModule(VFilePanel& panel, int value, uint32_t flags)
{
    int module = (static_cast<uint32_t>(value) >> 16) - 1;
    if (panel.OpenModule(module, value & 0xFFFF, static_cast<int>(flags)) != 0)
        return;
    VPanel* partner = panel.Partner();
    if (partner != nullptr && partner->HasFocus())
        panel.Show(1);
    else
        panel.SetFocus(1);
}

// The commands run so far, the last one current; the one chosen goes on
// the command line without running.
void VPrompt::ShowHistoryMenu()
{
    std::string title = ResText(kStrHistoryTitle);
    ResMenu list { 0, TitleOf(title), nullptr };
    VMenu menu;
    menu.CreateFromList(&list, VRec(-1, -1, 20, 0), nullptr, VMenu::kVertical | kNoSwitch, 0);
    const std::vector<std::string>& entries = m_history.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string text = MenuText::Plain(entries[i]);
        menu.InsertItem(ResMenuItem { static_cast<uint32_t>(i), 0, nullptr, text.data() }, -1);
    }
    menu.SetCurrent(menu.ItemCount() - 1);
    int chosen = menu.DoModal();
    menu.Destroy();
    if (chosen >= 0 && chosen < static_cast<int>(entries.size()))
        Recall(&entries[chosen]);
}

void VPrompt::StoreNow()
{
    std::string question = ResText(kStrStoreQuestion);
    // Wide enough for the whole question.
    if (VMessageBox(nullptr, VRec(-1, -1, 50, 4), "", question.c_str(),
            VMsgBox::kYes | VMsgBox::kNo, VMsgBox::kYes, VMsgBox::kCentred)
        != static_cast<int>(VMsgBox::kYes))
        return;
    SaveSettings();
    CfgFlush();
    ShowConfigNotices();
}

// The built-in editor over the desktop above the key bar.
int VPrompt::EditFile(const char* path) { return VEditFile(path, 0, 0, -1, -1, 0); }

void VPrompt::NotAvailable()
{
    std::string text = ResText(kStrNotAvailable);
    VMessageBox(nullptr, VRec(-1, -1, 40, 4), "", text.c_str(), VMsgBox::kOk, VMsgBox::kOk,
        VMsgBox::kCentred);
}
