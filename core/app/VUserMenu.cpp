/*
 * Shows a tree of user menu levels as nested VUserMenu windows and edits it in place. Fill makes
 * one row per item, with ids drawn from the shared Records counter, plus a trailing empty place
 * with id 0, and builds hidden sub-menus recursively. Relink maps each row id to its UserMenuItem
 * in records.items, so Chosen can turn a DoModal result back into an item. Hot keys choose items,
 * F4 edits, Insert adds through a kind dialog and then the item dialog, and Delete removes after
 * confirmation. Each insert or erase on the items vector is followed by Relink, because the stored
 * pointers must be refreshed.
 */
#include "app/VUserMenu.h"

#include "app/MenuHint.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "ui/ControlKit.h"
#include "ui/DialogRun.h"
#include "ui/MenuText.h"
#include "vantor/CodePage.h"
#include "vantor/VMsgBox.h"

#include <algorithm>

namespace {

constexpr uint32_t kLabelField = 1007;
constexpr uint32_t kHotKeyField = 1197;
// The fields of command lines 1 to 10.
constexpr uint32_t kCommandFields[UserMenuItem::kCommands]
    = { 1210, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209 };
// What the add dialog ends with for a sub-menu item.
constexpr int kAddSubmenu = 64;
constexpr int kCancelled = 2;
// Three bytes hold the longest function key name, for example "F12".
constexpr size_t kHotKeyBytes = 3;
constexpr int kHotKeyColumns = 5;
constexpr int kMaxFunctionKey = 12;

bool IsFunctionKeyName(std::string_view text)
{
    // Rejects a bare "F" and a leading zero such as "F05"; "F13" parses to 13 and fails the range
    // check.
    if (text.size() < 2 || text[0] != 'F' || text[1] == '0')
        return false;
    int number = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= kMaxFunctionKey;
}

// What a menu row shows: the hot key in a column of its own, then the label.
std::string ItemText(const UserMenuItem& item)
{
    // The hot key is padded to five columns with at least one space, so a hot key "F1" shown in
    // two columns gets three spaces and the label starts in the same column on every row.
    std::string text = item.hotKey;
    int columns = MenuText::Shown(text, MenuText::Markers::Every);
    text.append(static_cast<size_t>(std::max(kHotKeyColumns - columns, 1)), ' ');
    return MenuText::Plain(text + item.label);
}

// The item dialog: 131 for a sub-menu, 132 for an item with command lines.
DialogId ItemDialog(bool submenu) { return submenu ? kDlgUserSubmenu : kDlgUserItem; }

// True when the dialog was accepted; a sub-menu dialog has no command fields, so both loops skip
// them.
bool EditItem(UserMenuItem& item, bool submenu)
{
    return dialog_run::Run(
        ItemDialog(submenu), nullptr,
        [&](VDlg& dialog) {
            dialog_run::Propose(dialog, kLabelField, item.label);
            dialog.SetItemText(kHotKeyField, item.hotKey.c_str());
            for (int line = 0; line < UserMenuItem::kCommands && !submenu; ++line)
                dialog.SetItemText(kCommandFields[line], item.commands[line].c_str());
        },
        [&](VDlg& dialog) {
            item.label = dialog.GetItemText(kLabelField);
            item.hotKey = NormalizedHotKey(dialog.GetItemText(kHotKeyField));
            for (int line = 0; line < UserMenuItem::kCommands && !submenu; ++line)
                item.commands[line] = dialog.GetItemText(kCommandFields[line]);
        });
}

} // namespace

std::string NormalizedHotKey(std::string_view typed)
{
    // Cut to three bytes without splitting a UTF-8 character, then uppercased; only a single
    // character or F1 to F12 survives, so "f10" becomes "F10" while "ab" becomes an empty string.
    size_t length = std::min(typed.size(), kHotKeyBytes);
    while (length > 0 && length < typed.size() && (typed[length] & 0xC0) == 0x80)
        --length;
    std::string key(typed.substr(0, length));
    Text::UpperInPlace(key.data(), key.size());
    bool oneCharacter = !key.empty() && ControlKit::CharEnd(key, 0) == key.size();
    return oneCharacter || IsFunctionKeyName(key) ? key : std::string();
}

int VUserMenu::VAddDlg::OnCommand(int code)
{
    EndModal(code);
    return 0;
}

int VUserMenu::Build(UserMenuLevel& level, const char* title, Records& records)
{
    Fill(level, records, title, VRec(-1, -1, 40, 0), nullptr);
    return 0;
}

UserMenuItem* VUserMenu::Chosen(int result) const
{
    // Real items have positive ids; zero is the empty place.
    if (result <= 0)
        return nullptr;
    auto found = m_records->items.find(static_cast<uint32_t>(result));
    return found != m_records->items.end() ? found->second : nullptr;
}

// One row per item with a new id, the empty place (id 0) last; then the
// sub-menus, down the whole tree.
void VUserMenu::Fill(
    UserMenuLevel& level, Records& records, const char* title, VRec rect, VWnd* host)
{
    m_level = &level;
    m_records = &records;
    std::vector<std::string> texts;
    for (const UserMenuItem& item : level.items)
        texts.push_back(ItemText(item));
    texts.emplace_back();
    std::vector<ResMenuItem> items;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The counter is shared across the whole tree, so ids stay unique between levels.
        uint32_t id = i < level.items.size() ? records.next++ : 0;
        items.push_back(ResMenuItem { id, 0, nullptr, texts[i].data() });
    }
    ResMenu list { static_cast<int>(items.size()), const_cast<char*>(title), items.data() };
    CreateFromList(&list, rect, host, kVertical, 0);
    Relink();
    for (int i = 0; i < Entries(); ++i) {
        if (level.items[i].submenu)
            AddSubmenu(i);
    }
}

// Built on this menu's host, hidden until its item opens it.
void VUserMenu::AddSubmenu(int index)
{
    auto submenu = std::make_unique<VUserMenu>();
    submenu->Fill(
        *m_level->items[index].submenu, *m_records, nullptr, VRec(0, 0, 40, 0), SubmenuHost());
    AttachSubmenu(index, std::move(submenu));
}

void VUserMenu::Relink()
{
    // Called after every change to the items vector, since inserting or erasing can move the items
    // that the map points at.
    for (int i = 0; i < Entries(); ++i)
        m_records->items[ItemAt(i).value] = &m_level->items[i];
}

int VUserMenu::Paint()
{
    VMenu::Paint();
    DrawMenuHint(*this, kStrUserMenuHint);
    // Columns 2 to 4 are recoloured as the hot key column; row + 1 skips the top frame row.
    if (Width() < kHotKeyColumns)
        return 0;
    for (int row = 0; row < Rows() && FirstShown() + row < ItemCount(); ++row) {
        bool current = FirstShown() + row == GetCurrent();
        uint8_t attr = ColGet(current ? kPalMenuCursorHotKey : kPalMenuHotKey);
        for (int x = 2; x < 5; ++x)
            CellAt(x, row + 1)->attr = attr;
    }
    return 0;
}

int VUserMenu::OnKey(KeyEvent key)
{
    if (!key.IsDown() || key.Mods() & (KeyEvent::kAlt | KeyEvent::kCtrl))
        return VMenu::OnKey(key);
    // Typed characters are uppercased and encoded so they match the uppercase form that
    // NormalizedHotKey stores.
    if (key.IsTyped() && key.ch >= 32) {
        char typed[4];
        int length = Text::Encode(Text::Upper(key.ch), typed);
        ChooseByHotKey(std::string(typed, static_cast<size_t>(length)));
        return 0;
    }
    uint8_t code = key.Code();
    if (code >= Key::F1 && code < Key::F1 + kMaxFunctionKey) {
        int number = code - Key::F1 + 1;
        // F4 edits only when no item on this level uses F4 as its hot key.
        if (!ChooseByHotKey("F" + std::to_string(number)) && number == 4)
            EditCurrent();
        return 0;
    }
    if (code == Key::Insert) {
        AddItem();
        return 0;
    }
    if (code == Key::Delete) {
        RemoveCurrent();
        return 0;
    }
    return VMenu::OnKey(key);
}

// The first item with the hot key opens its sub-menu or is chosen.
bool VUserMenu::ChooseByHotKey(const std::string& hotKey)
{
    for (int i = 0; i < Entries(); ++i) {
        if (m_level->items[i].hotKey != hotKey)
            continue;
        MoveTo(i);
        OpenOrChoose();
        return true;
    }
    return false;
}

void VUserMenu::EditCurrent()
{
    if (OnEmptyPlace())
        return;
    int index = GetCurrent();
    UserMenuItem& item = m_level->items[index];
    // Edits a copy, so a cancelled dialog leaves the item untouched; the sub-menu pointer is not
    // part of the copy.
    UserMenuItem edited;
    edited.label = item.label;
    edited.hotKey = item.hotKey;
    edited.commands = item.commands;
    if (!EditItem(edited, item.submenu != nullptr))
        return;
    item.label = std::move(edited.label);
    item.hotKey = std::move(edited.hotKey);
    item.commands = std::move(edited.commands);
    SetItemText(ItemAt(index).value, ItemText(item).c_str());
}

void VUserMenu::AddItem()
{
    VAddDlg kind;
    if (kind.Create(kDlgUserAdd, nullptr, 0) != 0)
        return;
    int answer = kind.DoModal();
    kind.Destroy();
    // Both a cancel and a failed dialog end the add.
    if (answer == kCancelled || answer == -1)
        return;
    bool submenu = answer == kAddSubmenu;
    UserMenuItem item;
    if (!EditItem(item, submenu))
        return;
    if (submenu)
        item.submenu = std::make_unique<UserMenuLevel>();
    // The new item goes before the current row, or at the end when the cursor is on the empty
    // place.
    int index = OnEmptyPlace() ? Entries() : GetCurrent();
    std::string text = ItemText(item);
    m_level->items.insert(m_level->items.begin() + index, std::move(item));
    uint32_t id = m_records->next++;
    // The new row is placed after the row above it, found by that row's id.
    int after = index > 0 ? static_cast<int>(ItemAt(index - 1).value) : 0;
    InsertItem(ResMenuItem { id, 0, nullptr, text.data() }, after);
    Relink();
    // The sub-menu is built only after Relink, so it attaches to the row that now holds the new
    // item.
    if (submenu)
        AddSubmenu(index);
    MoveTo(index);
}

void VUserMenu::RemoveCurrent()
{
    if (OnEmptyPlace())
        return;
    int index = GetCurrent();
    std::string question = ResText(kStrUserMenuDelete);
    const std::string& label = m_level->items[index].label;
    if (VMessageBox(nullptr, VRec(-1, -1, 50, 4), label.c_str(), question.c_str(),
            VMsgBox::kYes | VMsgBox::kNo, VMsgBox::kYes, VMsgBox::kCentred | VMsgBox::kAlert)
        != static_cast<int>(VMsgBox::kYes))
        return;
    // The id is dropped from the records before the row goes, so Chosen cannot return the erased
    // item.
    uint32_t id = ItemAt(index).value;
    m_records->items.erase(id);
    m_level->items.erase(m_level->items.begin() + index);
    DeleteItem(id);
    Relink();
    // Clamps the cursor when the last item was removed.
    MoveTo(std::min(index, ItemCount() - 1));
}
