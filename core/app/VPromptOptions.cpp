// VPrompt: the confirmations, panel, interface and system settings dialogs
// and what each change does to the running program at once.
#include "app/SettingsForm.h"
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "ui/Desktop.h"
#include "ui/VKeyBar.h"
#include "vantor/VDesktop.h"

#include <algorithm>

namespace {

// clang-format off
// Control ids of the settings dialogs.
enum : uint32_t {
    kBoxDeleteFile = 1062, kBoxDeleteSelected = 1063, kBoxDeleteDirs = 1064,
    kBoxDeleteReadOnly = 1065, kBoxExit = 1014,
    kBoxShowHidden = 1068, kBoxHighlight = 1069, kBoxShowTitles = 1070, kBoxShowInfo = 1071,
    kBoxSelectFolders = 1072, kBoxShowSort = 1073, kBoxPauseAfterCalc = 1084,
    kBoxShowMenu = 1074, kBoxShowClock = 1075, kBoxShowKeyBar = 1081, kBoxEscSwitch = 1187,
    kBoxSaveSetup = 1198, kBoxSaverActive = 1061, kFieldSaverTime = 1007, kBoxApiCopy = 1095,
    kFieldNoLabel = 1094, kFieldWidth = 1085, kFieldHeight = 1086,
};
// clang-format on

// The saver waits at most a day; a screen smaller than this cannot show
// the panels, one larger is no terminal.
constexpr int kMaxSaverSeconds = 24 * 60 * 60;
constexpr int kMinScreenWidth = 40;
constexpr int kMinScreenHeight = 10;
constexpr int kMaxScreenSide = 1000;
constexpr size_t kNoLabelBytes = 29;

} // namespace

void VPrompt::EditConfirmations()
{
    SettingsForm()
        .Switch(kBoxDeleteFile, m_settings.deleteFile)
        .Switch(kBoxDeleteSelected, m_settings.deleteSelected)
        .Switch(kBoxDeleteDirs, m_settings.deleteDirs)
        .Switch(kBoxDeleteReadOnly, m_settings.deleteReadOnly)
        .Switch(kBoxExit, desktop::Settings().confirmExit)
        .Run(kDlgConfirmations);
}

void VPrompt::EditPanelOptions()
{
    bool ok = SettingsForm()
                  .Switch(kBoxShowHidden, m_settings.showHidden)
                  .Switch(kBoxHighlight, m_settings.highlight)
                  .Switch(kBoxShowTitles, m_settings.showTitles)
                  .Switch(kBoxShowInfo, m_settings.showInfo)
                  .Switch(kBoxShowSort, m_settings.showSort)
                  .Switch(kBoxSelectFolders, m_settings.selectFolders)
                  .Switch(kBoxPauseAfterCalc, m_settings.pauseAfterCalc)
                  .Run(kDlgPanelOptions);
    if (ok)
        RebuildPanelViews();
}

// Each panel lists its entries again from what it read last (hidden files
// and colours may have changed) and is drawn anew.
void VPrompt::RebuildPanelViews()
{
    for (VFilePanel* panel : { LeftPanel(), RightPanel() }) {
        if (panel != nullptr) {
            panel->BuildView();
            panel->Redraw();
        }
    }
}

void VPrompt::EditInterface()
{
    bool ok = SettingsForm()
                  .Switch(kBoxShowMenu, m_interface.showMenu)
                  .Switch(kBoxShowClock, m_interface.showClock)
                  .Switch(kBoxShowKeyBar, m_interface.showKeyBar)
                  .Switch(kBoxEscSwitch, m_interface.escSwitch)
                  .Run(kDlgInterface);
    if (ok)
        ApplyInterface();
}

// The clock, the key bar and the menu bar as the switches say; the command
// line above the key bar and the panels under the menu bar. Panels that
// reached down to the command line still do.
void VPrompt::ApplyInterface()
{
    m_clock.Show(m_interface.showClock);
    VKeyBar::Global().Show(m_interface.showKeyBar);
    uint32_t barFlags = m_menuBar.GetFlags() & ~(kVisible | VMenu::kHideOnClose);
    m_menuBar.SetFlags(barFlags | (m_interface.showMenu ? kVisible : VMenu::kHideOnClose));
    m_menuBar.Close();
    PlaceWindows(CurrentLayout());
    VDesktop::RedrawAll();
}

void VPrompt::EditSystemSettings()
{
    DesktopSettings& desktop = desktop::Settings();
    int apiCopy = m_mainSection.Dw("ApiCopy", 0);
    std::string noLabel = m_mainSection.Sz("NoLabel", "", kNoLabelBytes);
    VRec desk = DesktopRect();
    int width = desk.w;
    int height = desk.h;
    bool ok = SettingsForm()
                  .Switch(kBoxSaveSetup, m_settings.saveSetup)
                  .Switch(kBoxSaverActive, desktop.saverActive)
                  .Number(kFieldSaverTime, desktop.saverTime, 1, kMaxSaverSeconds)
                  .Switch(kBoxApiCopy, apiCopy)
                  .Text(kFieldNoLabel, noLabel, kNoLabelBytes)
                  .Number(kFieldWidth, width, kMinScreenWidth, kMaxScreenSide)
                  .Number(kFieldHeight, height, kMinScreenHeight, kMaxScreenSide)
                  .Run(kDlgSystemSettings);
    if (!ok)
        return;
    // Read at once by the copy engine and the disk menu.
    m_mainSection.SetDw("ApiCopy", apiCopy);
    m_mainSection.SetSz("NoLabel", noLabel);
    // The terminal decides the size; asking for one lays the windows out
    // for the size it keeps.
    VDesktop::Resize(VRec(0, 0, width, height));
    desk = DesktopRect();
    Layout(desk.w, desk.h);
}
