// VPrompt: the keys the active panel leaves to the command line: editing
// and history, moving and switching the panels, and the keys that become
// commands.
#include "app/PromptText.h"
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "ui/ControlKit.h"
#include "vantor/Util.h"

#include <string>

namespace {

bool Ctrl(KeyEvent key) { return key.value & KeyEvent::kCtrl; }
bool Alt(KeyEvent key) { return key.value & KeyEvent::kAlt; }
bool Shift(KeyEvent key) { return key.value & KeyEvent::kShift; }
bool Plain(KeyEvent key) { return key.Mods() == 0; }
// A letter key with Ctrl (and without Alt). Whether it carries a character
// depends on the terminal's keyboard protocol.
bool CtrlLetter(KeyEvent key, char letter)
{
    return Ctrl(key) && !Alt(key) && key.Code() == static_cast<uint8_t>(letter);
}

bool IsModifierKey(uint8_t code) { return code >= Key::Shift && code <= Key::RightAlt; }

bool IsShown(const VWnd* window)
{
    return window != nullptr && (window->GetFlags() & VWnd::kVisible);
}

} // namespace

int VPrompt::OnKey(KeyEvent key)
{
    // A key typed over the user screen goes to the command line, which
    // shows again first.
    if (key.IsDown() && !IsModifierKey(key.Code()))
        LeaveUserScreen();
    if (ActiveShown() && m_active->OnKey(key) == 0)
        return 0;
    if (HandleKey(key))
        return 0;
    return VEdit::OnKey(key);
}

bool VPrompt::HandleKey(KeyEvent key)
{
    return HandleEditingKey(key) || HandlePanelKey(key) || HandleFunctionKey(key);
}

bool VPrompt::PanelsPresent() const
{
    return m_active != nullptr && m_active->Partner() != nullptr;
}

bool VPrompt::ActiveShown() const { return IsShown(m_active); }

// Keys of the line itself: running, clearing, the history, directories.
bool VPrompt::HandleEditingKey(KeyEvent key)
{
    bool empty = GetText()[0] == '\0';
    switch (key.Code()) {
    case Key::Enter:
        if (empty)
            return false;
        Run();
        return true;
    case Key::Esc:
        if (!empty)
            SetPromptText(nullptr);
        else if (m_interface.escSwitch)
            OnCommand(kCmdPanelsOnOff);
        return true;
    case Key::LeftBracket:
    case Key::RightBracket: {
        VFilePanel* panel = key.Code() == Key::LeftBracket ? LeftPanel() : RightPanel();
        if (!Ctrl(key) || panel == nullptr)
            return false;
        InsertDirectory(panel);
        return true;
    }
    default: break;
    }
    if (CtrlLetter(key, 's') || CtrlLetter(key, 'd')) {
        uint8_t code = key.Code() == 's' ? Key::Left : Key::Right;
        VEdit::OnKey(KeyEvent { KeyEvent::kDown | uint32_t(code) << 16, 0 });
        return true;
    }
    if (CtrlLetter(key, 'e') && !m_history.Entries().empty()) {
        Recall(m_history.Previous());
        return true;
    }
    bool leftCtrlOnly = (key.value & KeyEvent::kCtrl) == KeyEvent::kLeftCtrl;
    if (CtrlLetter(key, 'x') && leftCtrlOnly && !m_history.Entries().empty()) {
        Recall(m_history.Next());
        return true;
    }
    if (CtrlLetter(key, 'h')) {
        ToggleHidden();
        return true;
    }
    return false;
}

// Keys that move, show and switch the panels.
bool VPrompt::HandlePanelKey(KeyEvent key)
{
    bool layout = PanelsPresent() && ActiveShown();
    switch (key.Code()) {
    case Key::Tab:
        if (!PanelsPresent())
            return false;
        if (IsShown(m_active->Partner()))
            m_active->Partner()->SetFocus(1);
        return true;
    case Key::Left:
    case Key::Right:
        if (!Ctrl(key) || !layout)
            return false;
        MoveBorder(key.Code() == Key::Left ? -1 : 1);
        return true;
    case Key::Up:
    case Key::Down:
        if (layout && Ctrl(key))
            ChangeHeight(key.Code() == Key::Up ? -1 : 1);
        else if (layout)
            return false;
        else if (!m_history.Entries().empty())
            Recall(key.Code() == Key::Up ? m_history.Previous() : m_history.Next());
        return true;
    default: break;
    }
    if (CtrlLetter(key, 'p') && PanelsPresent()) {
        TogglePartner();
        return true;
    }
    if (CtrlLetter(key, 'o') || CtrlLetter(key, 'u')) {
        OnCommand(key.Code() == 'o' ? kCmdPanelsOnOff : kCmdSwapPanels);
        return true;
    }
    return false;
}

bool VPrompt::HandleFunctionKey(KeyEvent key)
{
    switch (key.Code()) {
    case Key::F1:
    case Key::F1 + 1: {
        bool left = key.Code() == Key::F1;
        if (!PanelsPresent())
            return false;
        if (Alt(key))
            OnCommand(left ? kCmdLeftDiskMenu : kCmdRightDiskMenu);
        else if (Ctrl(key))
            ToggleOnePanel(left ? LeftPanel() : RightPanel());
        else if (Plain(key))
            OnCommand(left ? kCmdAbout : kCmdUserMenu);
        else
            return false;
        return true;
    }
    case Key::F1 + 7:
        if (!Alt(key))
            return false;
        OnCommand(kCmdHistoryMenu);
        return true;
    case Key::F1 + 8:
        if (Shift(key))
            OnCommand(kCmdStoreSettings);
        else
            m_menuBar.SetFocus(1);
        return true;
    case Key::F1 + 9:
        if (Plain(key))
            OnCommand(kCmdExit);
        return true;
    case Key::F1 + 10:
        if (!Plain(key))
            return false;
        OnCommand(kCmdCommandsMenu);
        return true;
    default: return false;
    }
}

void VPrompt::Recall(const std::string* entry)
{
    if (entry == nullptr)
        return;
    SetPromptText(entry->c_str());
    SetCursorIndex(ControlKit::CharIndex(*entry).Count());
}

// The panel's directory goes in at the cursor, quoted for the shell when
// it needs to be, and the cursor after it.
void VPrompt::InsertDirectory(VFilePanel* panel)
{
    std::string directory(panel->GetDirectory());
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    std::string inserted = ShellQuoted(directory);
    std::string text = GetText();
    ControlKit::CharIndex chars(text);
    int cursor = std::min(GetCursorIndex(), chars.Count());
    size_t at = chars.Start(cursor);
    text.insert(at, inserted);
    SetPromptText(text.c_str());
    SetCursorIndex(ControlKit::CharIndex(text).IndexAt(at + inserted.size()));
}

void VPrompt::ToggleHidden()
{
    m_settings.showHidden = !m_settings.showHidden;
    for (VFilePanel* panel : { LeftPanel(), RightPanel() }) {
        if (panel != nullptr) {
            panel->BuildView();
            panel->Redraw();
        }
    }
}

// One column more for one panel and one less for the other; a panel is
// never made narrower than two columns.
void VPrompt::MoveBorder(int step)
{
    VRec desk = DesktopRect();
    m_layout = ScreenLayout::MoveBorder(desk.w, desk.h, m_layout, Bars(), step);
    PlaceWindows(CurrentLayout());
}

// Both panels one row shorter (never below five rows) or taller (never
// down into the command line's row).
void VPrompt::ChangeHeight(int step)
{
    VRec desk = DesktopRect();
    m_layout = ScreenLayout::ChangeHeight(desk.w, desk.h, m_layout, Bars(), step);
    PlaceWindows(CurrentLayout());
}

// Ctrl+F1 and Ctrl+F2: hides a shown panel (handing the activity to the
// other one if that is shown), or shows a hidden one, focusing it only when
// the other is hidden too.
void VPrompt::ToggleOnePanel(VFilePanel* panel)
{
    if (panel == nullptr)
        return;
    VPanel* other = panel->Partner();
    if (IsShown(panel)) {
        panel->Show(0);
        if (IsShown(other) && other != m_active)
            other->SetFocus(1);
    } else if (IsShown(other)) {
        panel->Show(1);
    } else {
        panel->SetFocus(1);
    }
}

// Ctrl+P: with the active panel shown, shows or hides its partner;
// with it hidden, the partner becomes active.
void VPrompt::TogglePartner()
{
    VPanel* partner = m_active->Partner();
    if (!ActiveShown())
        partner->SetFocus(1);
    else
        partner->Show(IsShown(partner) ? 0 : 1);
}
