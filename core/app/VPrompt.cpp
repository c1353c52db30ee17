// VPrompt: its life from Create to ReleasePanels, the focus and the
// functions the panels call.
#include "app/VPrompt.h"

#include "panels/VFilePanel.h"
#include "ui/Desktop.h"
#include "ui/VKeyBar.h"
#include "vantor/Plugin.h"
#include "vantor/VDesktop.h"

#include <cstring>

VPrompt* ThePrompt = nullptr;

namespace {

void LayOut(int width, int height)
{
    if (ThePrompt != nullptr)
        ThePrompt->Layout(width, height);
}

bool IsLive(const VWnd* window) { return window != nullptr && window->IsInTree(); }

} // namespace

VPrompt::VPrompt() = default;

VPrompt::~VPrompt() = default;

VPrompt& VPrompt::Instance()
{
    static VPrompt prompt;
    return prompt;
}

int VPrompt::Create()
{
    ThePrompt = this;
    PanelHost::Set(this);
    VRec desk = DesktopRect();
    m_path.fill('\0');
    // Every value is read over its default.
    m_settings = PanelSettings {};
    m_interface = InterfaceSettings {};
    OpenSections();
    m_userMenu = UserMenuLoad("Menu");
    LoadSettings();
    LoadLayout(desk);
    ScreenLayout layout = CurrentLayout();
    VKeyBar::Global().Create("", layout.keyBar, nullptr, 0, 0);
    VKeyBar::Global().Show(m_interface.showKeyBar);
    VEdit::Create("", layout.prompt, nullptr, 0, 0);
    LoadPanelTables();
    CreatePanels(layout);
    m_clock.Create("", layout.clock, nullptr, (m_interface.showClock ? kVisible : 0) | kOnTop, 0);
    desktop::Hooks().layout = LayOut;
    SetFocus(1);
    return 0;
}

int VPrompt::Destroy()
{
    if (!IsInTree())
        return 0;
    m_mainSection.SetDw("SaveSetup", m_settings.saveSetup);
    m_panelsSection.SetDw("LDiskMenuPos", m_leftDiskPos);
    m_panelsSection.SetDw("RDiskMenuPos", m_rightDiskPos);
    if (m_settings.saveSetup)
        SaveSettings();
    m_menuBar.Destroy();
    if (VFilePanel* active = m_active) {
        VPanel* partner = active->Partner();
        active->Destroy();
        if (partner != nullptr)
            partner->Destroy();
    }
    // Last of the stores: closing its section saves, and everything stored
    // before goes into the file in that one save.
    UserMenuSave(m_userMenu, "Menu");
    UserMenuFree(m_userMenu);
    PluginsFree();
    m_chosenLanguage.reset();
    m_settings.viewAssoc.clear();
    m_settings.editAssoc.clear();
    m_settings.fileAssoc.clear();
    m_settings.highlights.clear();
    m_history.Clear();
    desktop::Hooks().layout = nullptr;
    VWnd::Destroy();
    m_path.fill('\0');
    CloseSections();
    PanelHost::Set(nullptr);
    return 0;
}

// The active panel's partner first, then the active panel.
void VPrompt::ReleasePanels()
{
    int first = m_panels[0].get() == m_active ? 1 : 0;
    m_panels[first].reset();
    m_panels[1 - first].reset();
    m_active = nullptr;
}

// The menu bar is raised without being opened, so it stays above the
// panels; the command line then takes the keyboard.
int VPrompt::SetFocus(int activate)
{
    if (activate) {
        if (IsLive(m_active))
            VDesktop::SetTitle(m_active->GetText());
        if (IsLive(&m_menuBar) && (m_menuBar.GetFlags() & kVisible))
            m_menuBar.VWnd::SetFocus(1);
    }
    return VEdit::SetFocus(activate);
}

VFilePanel* VPrompt::LeftPanel() const { return PanelAt(Side::Left); }

VFilePanel* VPrompt::RightPanel() const { return PanelAt(Side::Right); }

// The panel whose x is 0 is the left one, whichever it is.
VFilePanel* VPrompt::PanelAt(Side side) const
{
    if (m_active == nullptr)
        return nullptr;
    bool activeIsLeft = !m_active->IsRightSide();
    if (activeIsLeft == (side == Side::Left))
        return m_active;
    return dynamic_cast<VFilePanel*>(m_active->Partner());
}

void VPrompt::SetPromptPath(const char* path)
{
    std::string_view text = path ? path : "";
    // Cut on a character boundary to fit the storage.
    size_t length = std::min(text.size(), m_path.size() - 1);
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    std::memcpy(m_path.data(), text.data(), length);
    m_path[length] = '\0';
    if (IsLive(m_active))
        VDesktop::SetTitle(m_active->GetText());
    Redraw();
}

void VPrompt::SetPromptText(const char* text)
{
    SetSelection(-1, 0);
    SetText(text);
}

char* PromptGetPath() { return ThePrompt ? ThePrompt->PromptPath() : nullptr; }

int PromptSetPath(const char* path)
{
    if (ThePrompt != nullptr)
        ThePrompt->SetPromptPath(path);
    return 0;
}

const char* PromptGetText() { return ThePrompt ? ThePrompt->GetText() : ""; }

void PromptSetText(const char* text)
{
    if (ThePrompt != nullptr)
        ThePrompt->SetPromptText(text);
}

int PromptGetCursor() { return ThePrompt ? ThePrompt->GetCursorIndex() : 0; }

void PromptSetCursor(int index)
{
    if (ThePrompt != nullptr)
        ThePrompt->SetCursorIndex(index);
}

int PromptRun() { return ThePrompt ? ThePrompt->Run() : 0; }
