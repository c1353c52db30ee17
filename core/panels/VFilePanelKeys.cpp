// VFilePanel: keys and commands.
#include "panels/EntryText.h"
#include "panels/PanelHost.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "res/ResIds.h"
#include "ui/VMenu.h"

#include <algorithm>

namespace {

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

// The letter of Ctrl with a letter key, else 0.
char CtrlLetter(uint8_t code, uint32_t mods)
{
    bool letter = code >= Key::LetterA && code < Key::LetterA + 26;
    return mods == kCtrl && letter ? static_cast<char>('a' + (code - Key::LetterA)) : 0;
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

constexpr MenuPlace kRightMenus = { kMenuItemRightPanel, kMenuItemRightSort, kCmdReverse, kCmdSort,
    kMenuItemRightView, kCmdViewModeRight };
constexpr MenuPlace kLeftMenus = { kMenuItemLeftPanel, kMenuItemLeftSort, kCmdReverseLeft,
    kCmdSortLeft, kMenuItemLeftView, kCmdViewModeLeft };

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

bool CommandLineEmpty()
{
    PanelHost* host = PanelHost::Get();
    return host == nullptr || host->PromptText().empty();
}

} // namespace

int VFilePanel::OnKey(KeyEvent key)
{
    if (m_instance != nullptr && m_module.VProcessInput != nullptr
        && m_module.VProcessInput(m_instance, &key) == 0)
        return 0;
    if (!key.IsDown())
        return 1;
    if (SearchKey(key) == 0)
        return 0;
    // With text on the command line the arrows edit it, as the typing keys
    // already do; on an empty line they move the panel's cursor.
    bool sideways = key.Code() == Key::Left || key.Code() == Key::Right;
    if (sideways && Modifiers(key) == 0 && !CommandLineEmpty())
        return 1;
    int result = DispatchKey(key);
    return result != 1 ? result : VTablePanel::OnKey(key);
}

// The panel's own keys: 0 used, 1 left to the cursor keys and the others.
int VFilePanel::DispatchKey(KeyEvent key)
{
    uint8_t code = key.Code();
    uint32_t mods = Modifiers(key);
    if (int fn = FunctionKey(code))
        return OnFunctionKey(fn, mods);
    if (char letter = CtrlLetter(code, mods))
        return OnCtrlLetter(letter);
    bool padZero = code == Key::Pad0 && key.ch == 0;
    if (mods == 0 && (code == Key::Insert || padZero))
        return ToggleAndMove(1, true);
    if (mods == kShift && (code == Key::Up || code == Key::Down))
        return ToggleAndMove(code == Key::Up ? -1 : 1, false);
    if (code == Key::PadMultiply || code == Key::PadPlus || code == Key::PadMinus)
        return OnKeypadSign(code, mods);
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
    if (mods == kCtrl && code == Key::Enter) {
        InsertIntoCommandLine(false);
        return 0;
    }
    if (code == Key::Enter)
        return OnEnter(true, mods);
    return 1;
}

int VFilePanel::OnFunctionKey(int number, uint32_t mods)
{
    if (mods == (kAlt | kShift) && number <= 10)
        return OnCommand(kCmdViewMode + number % 10);
    if (mods == kCtrl && number >= 3 && number <= 9) {
        SendSortToController(number == 9 ? 0 : number - 2);
        return 0;
    }
    if (mods == kCtrl && number == 10)
        return OnCommand(kCmdReverse);
    if (mods == kShift && number >= 3 && number <= 6) {
        constexpr int kShifted[]
            = { kCmdViewByName, kCmdEditByName, kCmdCopyInPlace, kCmdMoveInPlace };
        return OnCommand(kShifted[number - 3]);
    }
    // F3 to F7 act with any other modifier too, so that one held by habit
    // (or added by the terminal) does not swallow the key; F8 only alone.
    if (mods != 0 && (number < 3 || number > 7))
        return 1;
    switch (number) {
    case 3:
        if (!CursorEntry())
            return 0;
        return OnCommand(IsDirectoryEntry(CursorEntry()) ? kCmdCalculateSizes : kCmdViewFile);
    case 4: return OnCommand(kCmdEditFile);
    case 5: return OnCommand(kCmdCopy);
    case 6: return OnCommand(kCmdMove);
    case 7: return OnCommand(kCmdMakeDirectory);
    case 8: return OnCommand(kCmdDelete);
    default: return 1;
    }
}

int VFilePanel::OnCtrlLetter(char letter)
{
    switch (letter) {
    case 'q': return OnCommand(kCmdCalculateSizes);
    case 'a': return OnCommand(kCmdAttributes);
    case 'k': return OnCommand(kCmdCompare);
    case 'r': return OnCommand(kCmdReread);
    case 'j':
    case 'f': InsertIntoCommandLine(letter == 'f'); return 0;
    default: return 1;
    }
}

// Gray *, + and -. While the command line holds text they type there.
int VFilePanel::OnKeypadSign(uint8_t code, uint32_t mods)
{
    if (!CommandLineEmpty())
        return 1;
    if (code == Key::PadMultiply)
        return OnCommand(kCmdInvertSelection);
    bool select = code == Key::PadPlus;
    if (mods == 0)
        return OnCommand(select ? kCmdSelect : kCmdUnselect);
    if (mods != (kCtrl | kShift) && mods != kCtrl && mods != kAlt)
        return 1;
    SelectLike(mods, select);
    return 0;
}

// Enter goes into a directory (".." included), and runs or enters a file;
// Ctrl+PgDn (not really Enter) only goes in.
int VFilePanel::OnEnter(bool reallyEnter, uint32_t mods)
{
    if (reallyEnter && !CommandLineEmpty())
        return 1;
    // Shift and Ctrl variants that reach here do nothing; with any other
    // modifier Enter is Enter.
    if ((mods & (kShift | kCtrl)) != 0)
        return 0;
    PanelEntry entry = CursorEntry();
    if (!entry)
        return 1;
    if (!IsDirectoryEntry(entry))
        return RunCursorFile(reallyEnter);
    std::string name(EntryName(entry));
    ChangeDir(name.c_str(), 0);
    Redraw();
    return 0;
}

// With an empty command line, Backspace goes up when there is a way up.
int VFilePanel::OnBackspace()
{
    if (!CommandLineEmpty())
        return 1;
    if (RowCount() > 0 && !IsParentEntry(m_listing[0]))
        return 1;
    m_cursor = 0;
    return OnEnter(false, 0);
}

// Ctrl+PgUp goes up through "..". Where there is none (the root) it does
// nothing, rather than entering whatever directory sorts first.
int VFilePanel::OnGoUp()
{
    if (RowCount() > 0 && IsParentEntry(m_listing[0])) {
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
    PanelEntry entry = CursorEntry();
    int last = RowCount() - 1;
    if (!entry)
        return 0;
    if (step < 0 && (m_cursor == 0 || IsParentEntry(entry)))
        return 0;
    if (step > 0 && m_cursor == last && !lastRowToo)
        return 0;
    SetSelection(m_cursor, !IsRowSelected(m_cursor));
    m_cursor = std::clamp(m_cursor + step, 0, last);
    Redraw();
    return 0;
}

// The controller decides the sort order of each side; the left panel's
// commands are its own range.
void VFilePanel::SendSortToController(int mode)
{
    int first = IsRightSide() ? kCmdSort : kCmdSortLeft;
    VPanel::OnCommand(first + mode);
}

// The sort, order and view commands rebuild the rows; the others each have
// a handler.
int VFilePanel::OnCommand(int code)
{
    if (code >= kCmdSort && code < kCmdSort + kSortModes) {
        m_sortMode = code - kCmdSort;
    } else if (code == kCmdReverse) {
        m_reversed = !m_reversed;
    } else if (code >= kCmdViewMode && code < kCmdViewMode + kViewModes) {
        SetViewMode(code - kCmdViewMode);
        UpdateMenuMarks();
        return 0;
    } else {
        if (!RunCommand(code))
            return VPanel::OnCommand(code);
        return 0;
    }
    UpdateMenuMarks();
    BuildView();
    Redraw();
    return 0;
}

// The file commands; false for a code that is not one of them.
bool VFilePanel::RunCommand(int code)
{
    switch (code) {
    case kCmdViewFile:
    case kCmdEditFile: ViewOrEdit(code == kCmdEditFile); break;
    case kCmdCopy:
    case kCmdMove:
    case kCmdMoveInPlace:
    case kCmdCopyInPlace: CopyCommand(code); break;
    case kCmdMakeDirectory: MakeDirectoryCommand(); break;
    case kCmdDelete: DeleteCommand(); break;
    case kCmdReread:
        Reread();
        Redraw();
        break;
    case kCmdSelect:
    case kCmdUnselect: SelectByMask(code == kCmdSelect); break;
    case kCmdInvertSelection: InvertSelection(); break;
    case kCmdCompare: CompareWithPartner(); break;
    case kCmdCalculateSizes: SizeCommand(); break;
    case kCmdEditByName:
    case kCmdViewByName: ViewOrEditByName(code == kCmdEditByName); break;
    case kCmdAttributes: AttributesCommand(); break;
    default: return false;
    }
    return true;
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
