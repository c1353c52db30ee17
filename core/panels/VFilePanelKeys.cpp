// VFilePanel: keys and commands.
#include "panels/EntryText.h"
#include "panels/PanelHost.h"
#include "panels/VFilePanel.h"
#include "ui/VMenu.h"

#include <algorithm>

namespace {

// Commands of the panel.
constexpr int kSortCommand = 1030; // 1030-1039: sort mode 0-9
constexpr int kLeftSortCommand = 1040; // the controller's for the left panel
constexpr int kRereadCommand = 1051;
constexpr int kInvertCommand = 1054;
constexpr int kReverseCommand = 1107;
constexpr int kViewCommand = 1210; // 1210-1219: view mode 0-9

constexpr uint32_t kAlt = KeyEvent::kAlt;
constexpr uint32_t kCtrl = KeyEvent::kCtrl;
constexpr uint32_t kShift = KeyEvent::kShift;

// Alt, Ctrl and Shift as one value, whichever side was pressed.
uint32_t Modifiers(KeyEvent key)
{
    uint32_t mods = key.Mods();
    return (mods & kAlt ? kAlt : 0) | (mods & kCtrl ? kCtrl : 0) | (mods & kShift);
}

int FunctionKey(uint8_t code)
{
    return code >= Key::F1 && code <= Key::F1 + 11 ? code - Key::F1 + 1 : 0;
}

// Where a panel's sort and view items sit in the menu bar.
struct MenuPlace {
    uint32_t menu;
    uint32_t sortMenu;
    uint32_t reverseItem;
    uint32_t firstSortItem;
    uint32_t viewMenu;
    uint32_t firstViewItem;
};

constexpr MenuPlace kRightMenus = { 1005, 1105, 1107, 1030, 1104, 1110 };
constexpr MenuPlace kLeftMenus = { 1001, 1106, 1108, 1040, 1103, 1120 };

VMenu* Submenu(VMenu* menu, uint32_t value)
{
    VMenuItem* item = menu != nullptr ? menu->FindItem(value) : nullptr;
    return item != nullptr ? item->submenu.get() : nullptr;
}

void SetCheck(VMenu* menu, uint32_t value, bool checked)
{
    int flags = menu != nullptr ? menu->GetItemFlags(value) : -1;
    if (flags < 0)
        return;
    uint32_t mark = VMenu::kItemChecked;
    menu->SetItemFlags(value, checked ? (flags | mark) : (flags & ~mark));
}

} // namespace

int VFilePanel::OnKey(KeyEvent key)
{
    if (m_instance != nullptr && m_module.VProcessInput != nullptr
        && m_module.VProcessInput(m_instance, &key) == 0)
        return 0;
    if (!key.IsDown())
        return 1;
    int result = DispatchKey(key);
    return result != 1 ? result : VTablePanel::OnKey(key);
}

// The panel's own keys: 0 used, 1 left to the cursor keys and the others.
int VFilePanel::DispatchKey(KeyEvent key)
{
    uint8_t code = key.Code();
    uint32_t mods = Modifiers(key);
    int fn = FunctionKey(code);
    if (mods == (kAlt | kShift) && fn >= 1 && fn <= 10)
        return OnCommand(kViewCommand + fn % 10);
    if (mods == kCtrl && fn >= 3 && fn <= 9) {
        SendSortToController(fn == 9 ? 0 : fn - 2);
        return 0;
    }
    if (mods == kCtrl && fn == 10)
        return OnCommand(kReverseCommand);
    bool padZero = code == Key::Pad0 && key.ch == 0;
    if (mods == 0 && (code == Key::Insert || padZero))
        return ToggleAndMove(1, true);
    if (mods == kShift && (code == Key::Up || code == Key::Down))
        return ToggleAndMove(code == Key::Up ? -1 : 1, false);
    if (code == Key::PadMultiply)
        return OnCommand(kInvertCommand);
    if (mods == kCtrl && code == Key::LetterA + ('r' - 'a'))
        return OnCommand(kRereadCommand);
    if (mods == kCtrl && code == Key::PgUp)
        return OnGoUp();
    if (mods == kCtrl && code == Key::PgDn)
        return OnEnter(false, 0);
    if (mods == kCtrl && code == Key::Backslash) {
        ChangeDir("/", 0);
        Redraw();
        return 0;
    }
    if (code == Key::Backspace && mods == 0)
        return OnBackspace();
    if (code == Key::Enter)
        return OnEnter(true, mods);
    return 1;
}

// Enter on a directory (".." included) goes into it. Files are not this
// key's business here: the key goes on.
int VFilePanel::OnEnter(bool reallyEnter, uint32_t mods)
{
    PanelHost* host = PanelHost::Get();
    if (reallyEnter && host != nullptr && !host->PromptText().empty())
        return 1;
    if (mods != 0)
        return mods == kShift ? 0 : 1;
    FileEntry* entry = CursorEntry();
    if (entry == nullptr)
        return 1;
    if (!IsDirectoryEntry(*entry))
        return 1;
    std::string name(EntryName(*entry));
    ChangeDir(name.c_str(), 0);
    Redraw();
    return 0;
}

// With an empty command line, Backspace goes up when there is a way up.
int VFilePanel::OnBackspace()
{
    PanelHost* host = PanelHost::Get();
    if (host != nullptr && !host->PromptText().empty())
        return 1;
    if (RowCount() > 0 && !IsParentEntry(*m_listing[0]))
        return 1;
    m_cursor = 0;
    return OnEnter(false, 0);
}

// Ctrl+PgUp goes up through "..". Where there is none (the root) it does
// nothing, rather than entering whatever directory sorts first.
int VFilePanel::OnGoUp()
{
    if (RowCount() > 0 && IsParentEntry(*m_listing[0])) {
        m_cursor = 0;
        OnEnter(false, 0);
    }
    return 0;
}

// Insert and Shift+Up/Down toggle the cursor row's selection and move on.
// Shift+Up does nothing on the first row or on "..", Shift+Down nothing on
// the last row; Insert there toggles and stays.
int VFilePanel::ToggleAndMove(int step, bool lastRowToo)
{
    const FileEntry* entry = CursorEntry();
    int last = RowCount() - 1;
    if (entry == nullptr)
        return 0;
    if (step < 0 && (m_cursor == 0 || IsParentEntry(*entry)))
        return 0;
    if (step > 0 && m_cursor == last && !lastRowToo)
        return 0;
    SetSelection(m_cursor, !IsRowSelected(m_cursor));
    m_cursor = std::clamp(m_cursor + step, 0, last);
    Redraw();
    return 0;
}

void VFilePanel::SetSelection(int row, bool selected)
{
    FileEntry& entry = *m_listing[row];
    if (IsParentEntry(entry) || selected == IsRowSelected(row))
        return;
    VTablePanel::SetRowSelected(row, selected);
    if (selected) {
        ++m_totals.selected;
        m_totals.selectedBytes += entry.FileSize();
    } else {
        --m_totals.selected;
        m_totals.selectedBytes -= entry.FileSize();
    }
    entry.panelFlags
        = selected ? (entry.panelFlags | kFileSelected) : (entry.panelFlags & ~kFileSelected);
}

// Every row but ".."; directories only when "SelectFolders" is on.
void VFilePanel::InvertSelection()
{
    bool folders = Settings().selectFolders != 0;
    for (int row = 0; row < RowCount(); ++row) {
        const FileEntry& entry = *m_listing[row];
        if (!IsParentEntry(entry) && (folders || !IsDirectoryEntry(entry)))
            SetSelection(row, !IsRowSelected(row));
    }
}

// The controller decides the sort order of each side; the left panel's
// commands are its own range.
void VFilePanel::SendSortToController(int mode)
{
    int first = IsRightSide() ? kSortCommand : kLeftSortCommand;
    VPanel::OnCommand(first + mode);
}

int VFilePanel::OnCommand(int code)
{
    if (code >= kSortCommand && code < kSortCommand + kSortModes) {
        m_sortMode = code - kSortCommand;
    } else if (code == kReverseCommand) {
        m_reversed = !m_reversed;
    } else if (code >= kViewCommand && code < kViewCommand + kViewModes) {
        SetViewMode(code - kViewCommand);
        UpdateMenuMarks();
        return 0;
    } else if (code == kRereadCommand) {
        Reread();
        Redraw();
        return 0;
    } else if (code == kInvertCommand) {
        InvertSelection();
        Redraw();
        return 0;
    } else {
        return VPanel::OnCommand(code);
    }
    UpdateMenuMarks();
    BuildView();
    Redraw();
    return 0;
}

// The check marks of this panel's sort order and view mode in the menu bar.
void VFilePanel::UpdateMenuMarks()
{
    PanelHost* host = PanelHost::Get();
    VMenu* bar = host != nullptr ? host->MenuBar() : nullptr;
    if (bar == nullptr)
        return;
    const MenuPlace& place = IsRightSide() ? kRightMenus : kLeftMenus;
    VMenu* panelMenu = Submenu(bar, place.menu);
    VMenu* sortMenu = Submenu(panelMenu, place.sortMenu);
    SetCheck(sortMenu, place.reverseItem, m_reversed);
    for (int mode = 0; mode < kSortModes; ++mode)
        SetCheck(sortMenu, place.firstSortItem + mode, mode == m_sortMode);
    VMenu* viewMenu = Submenu(panelMenu, place.viewMenu);
    for (int mode = 0; mode < kViewModes; ++mode)
        SetCheck(viewMenu, place.firstViewItem + mode, mode == m_viewMode);
}
