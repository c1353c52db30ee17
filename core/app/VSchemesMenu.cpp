/*
 * Runs a modal menu over a list of scheme names that the caller owns and that is shared by
 * reference, with the current scheme checked. Run places the cursor on the current scheme before
 * the menu is filled. Insert asks for a name and ends the menu with kNewScheme. Delete erases a
 * name from the shared vector and sets m_changed. Refill rebuilds every row from m_names, so item
 * values equal vector positions.
 */
#include "app/VSchemesMenu.h"

#include "app/AppSettings.h"
#include "app/MenuHint.h"
#include "res/ResText.h"
#include "ui/DialogRun.h"
#include "ui/MenuText.h"

namespace {

constexpr uint32_t kNameField = 1007;

// Cut to the longest name a scheme may have, on a character boundary.
std::string SchemeName(std::string_view text)
{
    // The cut steps back over UTF-8 continuation bytes (10xxxxxx), so a multibyte character is
    // never split; when the text already fits, length equals its size and the loop is skipped.
    size_t length = std::min<size_t>(text.size(), kSchemeNameBytes);
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    return std::string(text.substr(0, length));
}

} // namespace

int VSchemesMenu::Run()
{
    std::string title = ResText(kStrSchemesTitle);
    ResMenu list { 0, title.empty() ? nullptr : title.data(), nullptr };
    CreateFromList(&list, VRec(-1, -1, 50, 0), nullptr, kVertical | kNoSwitch, 0);
    // If m_current is not in the list, the cursor starts on row 0; with duplicate names the last
    // match wins.
    int current = 0;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == m_current)
            current = static_cast<int>(i);
    }
    Refill(current);
    int result = DoModal();
    Destroy();
    return result;
}

int VSchemesMenu::Paint()
{
    VMenu::Paint();
    DrawMenuHint(*this, kStrSchemesHint);
    return 0;
}

int VSchemesMenu::OnKey(KeyEvent key)
{
    if (key.IsDown() && key.Mods() == 0 && key.Code() == Key::Insert) {
        AskNewName();
        return 0;
    }
    if (key.IsDown() && key.Mods() == 0 && key.Code() == Key::Delete) {
        RemoveCurrent();
        return 0;
    }
    return VMenu::OnKey(key);
}

void VSchemesMenu::Refill(int current)
{
    while (ItemCount() > 0)
        DeleteItem(ItemAt(0).value);
    for (size_t i = 0; i < m_names.size(); ++i) {
        std::string text = MenuText::Plain(m_names[i]);
        uint32_t flags = m_names[i] == m_current ? kItemChecked : 0;
        InsertItem(ResMenuItem { static_cast<uint32_t>(i), flags, nullptr, text.data() }, -1);
    }
    // Clamps the requested row to the last item, so a removal at the end leaves the cursor on a
    // real row.
    SetCurrent(std::min(current, ItemCount() - 1));
    Redraw();
}

void VSchemesMenu::AskNewName()
{
    std::string name;
    bool ok = dialog_run::Run(
        kDlgNewScheme, nullptr, [](VDlg&) {},
        [&](VDlg& dialog) { name = SchemeName(dialog.GetItemText(kNameField)); });
    // A cancelled dialog or an empty name leaves the menu open.
    if (!ok || name.empty())
        return;
    m_newName = name;
    EndModal(kNewScheme);
}

// The current scheme stays; the names after the one removed move up.
void VSchemesMenu::RemoveCurrent()
{
    int index = GetCurrent();
    // Rejects a cursor outside the names and refuses to remove the current scheme.
    if (index < 0 || index >= static_cast<int>(m_names.size()) || m_names[index] == m_current)
        return;
    m_names.erase(m_names.begin() + index);
    m_changed = true;
    // After a removal the cursor goes to the last name.
    Refill(static_cast<int>(m_names.size()) - 1);
}
