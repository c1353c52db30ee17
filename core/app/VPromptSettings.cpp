// VPrompt: loading the settings and building the windows from them,
// storing them, and laying the windows out for a new screen size.
#include "app/Associations.h"
#include "app/Highlights.h"
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "platform/ConsoleCore.h"
#include "res/ResIds.h"
#include "ui/Desktop.h"
#include "ui/VKeyBar.h"
#include "vantor/Fs.h"
#include "vantor/VDesktop.h"

#include <algorithm>

namespace {

// What "LeftPanelType" and "RightPanelType" say; nothing reads it back.
constexpr const char* kPanelType = "VFilePanel";

// A stored screen size past this is damage, not a terminal.
constexpr int kMaxStoredScreen = 10000;

// "LeftPanel<what>" or "RightPanel<what>".
std::string SideKey(bool right, const char* what)
{
    return std::string(right ? "Right" : "Left") + "Panel" + what;
}

} // namespace

void VPrompt::OpenSections()
{
    m_panelsSection.Open("Panels");
    m_historySection.Open("History");
    m_confirmationsSection.Open("Confirmations");
    m_mainSection.Open("Main");
    m_interfaceSection.Open("Interface");
    m_associationsSection.Open("Associations");
}

void VPrompt::CloseSections()
{
    for (ConfigSection* section : { &m_panelsSection, &m_confirmationsSection, &m_historySection,
             &m_interfaceSection, &m_mainSection, &m_schemeSection, &m_associationsSection })
        section->Close();
}

// In the order the values were always read: disk-menu positions, the
// colour scheme, the associations, saving and the saver, confirmations,
// history, then the interface switches.
void VPrompt::LoadSettings()
{
    m_leftDiskPos = m_panelsSection.Dw("LDiskMenuPos", 0);
    m_rightDiskPos = m_panelsSection.Dw("RDiskMenuPos", 0);
    LoadScheme();
    CfgHandle associations = m_associationsSection.Handle();
    m_settings.viewAssoc = LoadAssociations(associations, AssocKind::View);
    m_settings.editAssoc = LoadAssociations(associations, AssocKind::Edit);
    m_settings.fileAssoc = LoadAssociations(associations, AssocKind::File);
    m_settings.saveSetup = m_mainSection.Dw("SaveSetup", 1);
    desktop::Settings().Load(m_mainSection.Handle(), m_confirmationsSection.Handle());
    LoadDeleteConfirmations(m_confirmationsSection.Handle(), m_settings);
    m_history.Load(m_historySection.Handle());
    m_interface.Load(m_interfaceSection.Handle());
    ConSetCapture(m_interface.captureOutput);
}

void VPrompt::LoadScheme()
{
    m_schemeName = LoadSchemeName(m_mainSection.Handle());
    m_schemeSection.Open(m_schemeName);
    LoadPalette(m_schemeSection.Handle());
}

void VPrompt::LoadPanelTables()
{
    LoadPanelOptions(m_panelsSection.Handle(), m_settings);
    m_settings.highlights = LoadHighlights(m_schemeSection.Handle());
    LoadViewModes(m_panelsSection.Handle(), m_settings);
}

VRec VPrompt::DesktopRect() const
{
    VRec desk;
    VDesktop::GetPos(&desk);
    return desk;
}

// The stored sizes were chosen on the screen of the last run, which the
// terminal may have made larger or smaller since: they are read on that
// screen, so that panels filling its rows fill this one's too.
void VPrompt::LoadLayout(VRec desk)
{
    int width = m_mainSection.Dw("Xsize", 0);
    int height = m_mainSection.Dw("Ysize", 0);
    if (width <= 0 || height <= 0 || width > kMaxStoredScreen || height > kMaxStoredScreen) {
        width = desk.w;
        height = desk.h;
    }
    int panelsHeight = m_panelsSection.Dw("PanelsHeight", height);
    int rightWidth = m_panelsSection.Dw("RightPanelWidth", width / 2);
    int leftWidth = m_panelsSection.Dw("LeftPanelWidth", width - width / 2);
    m_layout = ScreenLayout::Stored(width, height, Bars(), panelsHeight, leftWidth, rightWidth);
}

ScreenLayout VPrompt::CurrentLayout() const
{
    VRec desk = DesktopRect();
    return ScreenLayout::For(desk.w, desk.h, m_layout, Bars());
}

// Two panels side by side under the menu bar, each the other's partner;
// the first is the left one and active until the panels take the focus.
void VPrompt::CreatePanels(const ScreenLayout& layout)
{
    for (std::unique_ptr<VFilePanel>& panel : m_panels)
        panel = std::make_unique<VFilePanel>();
    VFilePanel& left = *m_panels[0];
    VFilePanel& right = *m_panels[1];
    left.SetPartner(&right);
    right.SetPartner(&left);
    m_active = &left;

    m_menuBar.CreateFromResource(
        kMenuBar, layout.menuBar, nullptr, m_interface.showMenu ? kVisible : VMenu::kHideOnClose);
    m_menuBar.SetOwner(this);
    left.Create("", layout.leftPanel, nullptr, 0, 0);
    right.Create("", layout.rightPanel, nullptr, 0, 0);
    // Commands the panels send (their sort keys among them) come here.
    left.SetOwner(this);
    right.SetOwner(this);
    // Each panel lists once, in the directory it shows: where module 0
    // starts only when its own directory cannot be entered.
    left.OpenModule(0, 0, 0, false);
    right.OpenModule(0, 0, 0, false);
    bool showLeft = m_panelsSection.Dw("LeftPanelShow", 1) != 0;
    bool showRight = m_panelsSection.Dw("RightPanelShow", 1) != 0;
    // The panel that takes the focus last becomes the active one.
    const std::string* leftStart = nullptr;
    const std::string* rightStart = nullptr;
    if (m_startDirs.size() == 2) {
        leftStart = &m_startDirs[0];
        rightStart = &m_startDirs[1];
    } else if (m_startDirs.size() == 1) {
        (showRight ? rightStart : leftStart) = &m_startDirs[0];
    }
    // Opening the first panel moves the process; a side with nothing stored
    // opens where the program started.
    char cwd[kPathSize] = "";
    FsGetCwd(cwd, sizeof cwd);
    // Two panels in one directory read it once.
    PanelListing::SharingScope sharing;
    OpenPanelDirectory(right, Side::Right, rightStart, cwd);
    OpenPanelDirectory(left, Side::Left, leftStart, cwd);
    if (showLeft)
        left.SetFocus(1);
    if (showRight)
        right.SetFocus(1);
}

void VPrompt::OpenPanelDirectory(
    VFilePanel& panel, Side side, const std::string* start, const char* cwd)
{
    std::string dir
        = start ? *start : m_panelsSection.Sz(SideKey(side == Side::Right, "Dir").c_str(), cwd);
    SetPromptPath(dir.c_str());
    if (panel.ChangeDir(m_path.data(), 0) != 0)
        panel.Reread();
}

void VPrompt::SaveSettings()
{
    CfgHandle associations = m_associationsSection.Handle();
    StoreAssociations(associations, AssocKind::View, m_settings.viewAssoc);
    StoreAssociations(associations, AssocKind::Edit, m_settings.editAssoc);
    StoreAssociations(associations, AssocKind::File, m_settings.fileAssoc);
    if (m_chosenLanguage)
        m_mainSection.SetSz("Language", *m_chosenLanguage);
    VRec desk = DesktopRect();
    m_mainSection.SetDw("Xsize", desk.w);
    m_mainSection.SetDw("Ysize", desk.h);
    StoreDeleteConfirmations(m_confirmationsSection.Handle(), m_settings);
    desktop::Settings().Store(m_mainSection.Handle(), m_confirmationsSection.Handle());
    m_interface.Store(m_interfaceSection.Handle());
    StoreViewModes(m_panelsSection.Handle(), m_settings);
    StorePanelOptions(m_panelsSection.Handle(), m_settings);
    SavePanelLayout();
    m_mainSection.SetSz("Scheme", m_schemeName);
    StorePalette(m_schemeSection.Handle());
    StoreHighlights(m_schemeSection.Handle(), m_settings.highlights);
    m_history.Store(m_historySection.Handle());
}

// The active panel first, then its partner; each stores under its side.
void VPrompt::SavePanelLayout()
{
    VFilePanel* active = m_active;
    VFilePanel* partner = active ? dynamic_cast<VFilePanel*>(active->Partner()) : nullptr;
    if (active == nullptr || partner == nullptr)
        return;
    for (VFilePanel* panel : { active, partner })
        m_panelsSection.SetSz(SideKey(panel->IsRightSide(), "Type").c_str(), kPanelType);
    SavePanel(*active);
    SavePanel(*partner);
    for (VFilePanel* panel : { active, partner }) {
        bool right = panel->IsRightSide();
        m_panelsSection.SetDw(SideKey(right, "Width").c_str(), panel->Width());
        if (panel == active)
            m_panelsSection.SetDw("PanelsHeight", panel->Height());
        m_panelsSection.SetDw(
            SideKey(right, "Show").c_str(), (panel->GetFlags() & kVisible) ? 1 : 0);
    }
}

void VPrompt::SavePanel(VFilePanel& panel)
{
    bool right = panel.IsRightSide();
    m_panelsSection.SetDw(SideKey(right, "View").c_str(), panel.ViewModeIndex());
    m_panelsSection.SetDw(SideKey(right, "Sort").c_str(), panel.SortMode());
    m_panelsSection.SetDw(SideKey(right, "SortRev").c_str(), panel.Reversed() ? 1 : 0);
    if (panel.IsLocal())
        m_panelsSection.SetSz(SideKey(right, "Dir").c_str(), panel.GetDirectory());
}

// The panels keep their share of the width and of the rows between the menu
// bar and the command line; panels that filled those rows fill them again.
void VPrompt::Layout(int width, int height)
{
    if (IsInTree())
        PlaceWindows(ScreenLayout::For(width, height, m_layout, Bars()));
}

void VPrompt::PlaceWindows(const ScreenLayout& layout)
{
    m_menuBar.Move(layout.menuBar);
    m_clock.Move(layout.clock);
    VKeyBar::Global().Move(layout.keyBar);
    Move(layout.prompt);
    VFilePanel* left = LeftPanel();
    VFilePanel* right = RightPanel();
    if (left == nullptr || right == nullptr)
        return;
    left->Move(layout.leftPanel);
    right->Move(layout.rightPanel);
}
