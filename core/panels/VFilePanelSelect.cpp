// VFilePanel: selecting rows by rule: inverting, by mask (gray + and -),
// and like the cursor's row: by colour, extension or name.
#include "panels/EntryText.h"
#include "panels/PanelDialog.h"
#include "panels/PanelHost.h"
#include "panels/VFilePanel.h"
#include "platform/Text.h"
#include "vantor/Util.h"

#include <functional>

namespace {

constexpr const char* kMaskKey = "FileSelect";
constexpr size_t kMaskLimit = 512;
constexpr uint32_t kCtrl = KeyEvent::kCtrl;
constexpr uint32_t kShift = KeyEvent::kShift;

std::string Upper(std::string_view text)
{
    std::string upper(text);
    Text::UpperInPlace(upper.data(), upper.size());
    return upper;
}

// The text after the last "."; a dot that starts the name begins no
// extension (".bashrc" has none), as module 0 sorts them.
std::string_view Extension(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::string_view Stem(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string StoredMask()
{
    PanelHost* host = PanelHost::Get();
    char mask[kMaskLimit] = "";
    if (host != nullptr)
        CfgQuerySz(host->PanelsSection(), kMaskKey, mask, sizeof mask);
    return mask;
}

void StoreMask(const std::string& mask)
{
    if (PanelHost* host = PanelHost::Get())
        CfgSetSz(host->PanelsSection(), kMaskKey, mask.c_str());
}

} // namespace

bool VFilePanel::IsSelectable(int row) const
{
    PanelEntry entry = m_listing[row];
    return !IsParentEntry(entry) && (Settings().selectFolders != 0 || !IsDirectoryEntry(entry));
}

void VFilePanel::SetSelection(int row, bool selected) { m_listing.Select(row, selected); }

void VFilePanel::UnselectAll()
{
    for (int row = 0; row < RowCount(); ++row)
        SetSelection(row, false);
    Redraw();
}

void VFilePanel::InvertSelection()
{
    for (int row = 0; row < RowCount(); ++row) {
        if (IsSelectable(row))
            SetSelection(row, !IsRowSelected(row));
    }
    Redraw();
}

// The mask is kept upper case, as names are compared with it.
void VFilePanel::SelectByMask(bool select)
{
    std::string mask;
    bool confirmed = panel_dialog::Run(
        select ? kDlgSelect : kDlgUnselect,
        [&](VDlg& dialog) { panel_dialog::Propose(dialog, panel_dialog::kField, StoredMask()); },
        [&](VDlg& dialog) { mask = dialog.GetItemText(panel_dialog::kField); });
    if (!confirmed || mask.size() >= kMaskLimit)
        return;
    mask = Upper(mask);
    StoreMask(mask);
    for (int row = 0; row < RowCount(); ++row) {
        if (IsSelectable(row) && MatchMask(Upper(EntryName(m_listing[row])).c_str(), mask.c_str()))
            SetSelection(row, select);
    }
    Redraw();
}

// Gray + and - with modifiers: Ctrl+Shift by the cursor row's colour, Ctrl
// by its extension, Alt by its name without the extension (hidden names
// all go together, as their names begin with the dot).
void VFilePanel::SelectLike(uint32_t mods, bool select)
{
    PanelEntry cursor = CursorEntry();
    if (!cursor || IsParentEntry(cursor))
        return;
    std::string name = Upper(EntryName(cursor));
    uint8_t colour = RowColour(m_cursor);
    std::function<bool(int row, std::string_view upper)> like;
    if (mods == (kCtrl | kShift))
        like = [&](int row, std::string_view) { return RowColour(row) == colour; };
    else if (mods == kCtrl)
        like = [&](int, std::string_view upper) { return Extension(upper) == Extension(name); };
    else if (name[0] == '.')
        like = [](int, std::string_view upper) { return !upper.empty() && upper[0] == '.'; };
    else
        like = [&](int, std::string_view upper) { return Stem(upper) == Stem(name); };
    for (int row = 0; row < RowCount(); ++row) {
        if (IsSelectable(row) && like(row, Upper(EntryName(m_listing[row]))))
            SetSelection(row, select);
    }
    Redraw();
}
