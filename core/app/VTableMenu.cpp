#include "app/VTableMenu.h"

#include "app/MenuHint.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "ui/MenuText.h"

#include <algorithm>

namespace {

// The frame and the margins a framed menu keeps around its texts.
constexpr int kFrameColumns = 6;

} // namespace

void VTableMenu::Run(StringId title, int width)
{
    std::string text = ResText(title);
    ResMenu list { 0, text.empty() ? nullptr : text.data(), nullptr };
    CreateFromList(&list, VRec(-1, -1, width, 0), nullptr, kVertical | kNoSwitch, 0);
    Refill(0);
    DoModal();
    Destroy();
}

int VTableMenu::Paint()
{
    VMenu::Paint();
    DrawMenuHint(*this, kStrTableMenuHint);
    return 0;
}

int VTableMenu::OnKey(KeyEvent key)
{
    if (!key.IsDown() || key.Mods() != 0)
        return VMenu::OnKey(key);
    int entry = CurrentEntry();
    int row = GetCurrent() < 0 ? Count() : GetCurrent();
    switch (key.Code()) {
    case Key::Insert:
        if (Add(row))
            Refill(row);
        return 0;
    case Key::Enter:
        if (entry < 0 ? Add(Count()) : Edit(entry))
            Refill(entry < 0 ? Count() - 1 : entry);
        return 0;
    case Key::Delete:
        if (entry >= 0) {
            Remove(entry);
            Refill(entry);
        }
        return 0;
    default: return VMenu::OnKey(key);
    }
}

// The rows are built again from the table: a handful of entries, and the
// values stay the positions.
void VTableMenu::Refill(int current)
{
    while (ItemCount() > 0)
        DeleteItem(ItemAt(0).value);
    // Long masks are cut, so the menu keeps its width on the screen.
    int columns = std::max(Width() - kFrameColumns, 1);
    for (int i = 0; i <= Count(); ++i) {
        std::string row = i < Count() ? RowText(i) : std::string();
        row.resize(Text::FitStart(row, columns).bytes);
        std::string text = MenuText::Plain(row);
        InsertItem(
            ResMenuItem { static_cast<uint32_t>(i < Count() ? i + 1 : 0), 0, nullptr, text.data() },
            -1);
    }
    SetCurrent(std::min(current, ItemCount() - 1));
    Redraw();
}
