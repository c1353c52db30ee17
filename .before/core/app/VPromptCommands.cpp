// VPrompt::OnCommand: what every command number does. Panel commands go to
// the active panel or to the panel of one side; the layout, menus and
// settings commands are handled here; commands of parts still to be built
// say so.
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "ui/VDesktop.h"
#include "ui/VMsgBox.h"
#include "vantor/CodePage.h"
#include "vantor/Plugin.h"
#include "vantor/Res.h"

#include <algorithm>
#include <memory>

namespace {

enum Command {
    kExit = 1014,
    kRereadLeft = 1050,
    kReread = 1051,
    kSwapPanels = 1055,
    kPanelsOnOff = 1056,
    kScreenSaver = 1061,
    kCommandsMenu = 1079,
    kLeftDiskMenu = 1101,
    kRightDiskMenu = 1102,
    kReverse = 1107,
    kReverseLeft = 1108,
    kDefaultPalette = 1184,
    kHistoryMenu = 1185,
    kStoreSettings = 1198,
};

// String numbers of the menus' titles and the questions.
enum Text {
    kDiskMenuTitle = 1011,
    kHistoryTitle = 1042,
    kCommandsTitle = 1045,
    kStoreQuestion = 1157,
    kNotAvailable = 1162
};

// Commands the active panel carries out itself.
bool IsActivePanelCommand(int code)
{
    return (code >= 1006 && code <= 1011) || (code >= 1052 && code <= 1054) || code == 1057
        || code == 1067 || code == 1194;
}

bool IsColourCommand(int code)
{
    return (code >= 1144 && code <= 1148) || (code >= 1152 && code <= 1183);
}

// Commands whose parts come later: the user menu, the about box, the
// association, highlighting and colour menus, the settings dialogs and
// the view-mode editor.
bool IsLaterCommand(int code)
{
    return code == 1012 || code == 1013 || (code >= 1058 && code <= 1060) || code == 1066
        || code == 1076 || code == 1077 || code == 1080 || code == 1087 || IsColourCommand(code)
        || code == 1186 || code == 1199 || (code >= 1210 && code <= 1219);
}

bool IsShown(const VWnd* window)
{
    return window != nullptr && (window->GetFlags() & VWnd::kVisible);
}

// A language string that lives as long as the object.
class LanguageString {
public:
    explicit LanguageString(int id)
        : m_text(ResLoadString(ResGetLanguage(), id))
    { }
    ~LanguageString() { ResFreeString(m_text); }
    LanguageString(const LanguageString&) = delete;
    LanguageString& operator=(const LanguageString&) = delete;
    const char* Get() const { return m_text ? m_text : ""; }
    char* Mutable() { return m_text; }

private:
    char* m_text;
};

// A menu item shows its text as it is: the first "~" is doubled so that it
// marks itself instead of the next character, and tabs become blanks.
std::string PlainItemText(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    if (size_t tilde = text.find('~'); tilde != std::string::npos)
        text.insert(tilde, 1, '~');
    return text;
}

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
    if (code != kPanelsOnOff && !IsColourCommand(code))
        m_menuBar.Close();
    if (Forward(code))
        return 0;
    switch (code) {
    case kExit: VDesktop::Quit(0); break;
    case kSwapPanels: SwapPanels(); break;
    case kPanelsOnOff: TogglePanels(); break;
    case kScreenSaver: VScreenSaver(); break;
    case kCommandsMenu: ShowCommandsMenu(); break;
    case kLeftDiskMenu:
    case kRightDiskMenu: ShowDiskMenu(code == kLeftDiskMenu ? Side::Left : Side::Right); break;
    case kDefaultPalette:
        ColDefaultPalette();
        VDesktop::RedrawAll();
        break;
    case kHistoryMenu: ShowHistoryMenu(); break;
    case kStoreSettings: StoreNow(); break;
    default:
        if (IsLaterCommand(code))
            NotAvailable();
        else
            VWnd::OnCommand(code);
        break;
    }
    return 0;
}

// Commands that go on to a panel: true when `code` was one of them.
bool VPrompt::Forward(int code)
{
    if (IsActivePanelCommand(code)) {
        if (m_active != nullptr)
            m_active->OnCommand(code);
    } else if (code >= 1030 && code <= 1039) {
        SendTo(Side::Right, code);
    } else if (code >= 1040 && code <= 1049) {
        SendTo(Side::Left, code - 10);
    } else if (code == kRereadLeft || code == kReread) {
        SendTo(code == kRereadLeft ? Side::Left : Side::Right, kReread);
    } else if (code == kReverse || code == kReverseLeft) {
        SendTo(code == kReverseLeft ? Side::Left : Side::Right, kReverse);
    } else if (code >= 1110 && code <= 1119) {
        SendTo(Side::Right, code + 100);
    } else if (code >= 1120 && code <= 1129) {
        SendTo(Side::Left, code + 90);
    } else {
        return false;
    }
    return true;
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
        return;
    }
    if (!active->WasVisible() && !partner->WasVisible()) {
        active->SetWasVisible(true);
        partner->SetWasVisible(true);
    }
    partner->Show(partner->WasVisible());
    active->Show(active->WasVisible());
}

void VPrompt::ShowDiskMenu(Side side)
{
    VFilePanel* target = PanelAt(side);
    if (target == nullptr)
        return;
    VRec rect;
    target->GetRect(&rect);
    LanguageString title(kDiskMenuTitle);
    ResMenu list { 0, title.Mutable(), nullptr };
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
    LanguageString title(kCommandsTitle);
    ResMenu list { 0, title.Mutable(), nullptr };
    VMenu menu;
    menu.CreateFromList(&list, VRec(-1, -1, 22, 0), nullptr, VMenu::kVertical | kNoSwitch, 0);
    VFilePanel* panel = m_active;
    AddModuleItems(menu, [panel](const PluginRecord& record, ResMenuItem** items) {
        return record.VCreateCommandsMenu ? record.VCreateCommandsMenu(items, panel) : 0;
    });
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
    LanguageString title(kHistoryTitle);
    ResMenu list { 0, title.Mutable(), nullptr };
    VMenu menu;
    menu.CreateFromList(&list, VRec(-1, -1, 20, 0), nullptr, VMenu::kVertical | kNoSwitch, 0);
    const std::vector<std::string>& entries = m_history.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string text = PlainItemText(entries[i]);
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
    LanguageString question(kStoreQuestion);
    if (VMessageBox(nullptr, VRec(-1, -1, 40, 4), "", question.Get(), VMsgBox::kYes | VMsgBox::kNo,
            VMsgBox::kYes, VMsgBox::kCentred)
        != static_cast<int>(VMsgBox::kYes))
        return;
    SaveSettings();
    CfgFlush();
}

void VPrompt::NotAvailable()
{
    LanguageString text(kNotAvailable);
    VMessageBox(nullptr, VRec(-1, -1, 40, 4), "", text.Get(), VMsgBox::kOk, VMsgBox::kOk,
        VMsgBox::kCentred);
}
