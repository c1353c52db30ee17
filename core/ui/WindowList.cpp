#include "ui/WindowList.h"

#include "platform/Text.h"
#include "res/ResText.h"
#include "ui/Desktop.h"
#include "ui/VKeyBar.h"
#include "ui/VMenu.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kListWidth = 50;
constexpr uint32_t kListFlags = VMenu::kNoSwitch | VMenu::kVertical;
// The frame and the blanks beside the text.
constexpr int kFrameColumns = 4;
constexpr std::string_view kCutMark = "...";

// A window text too long for the screen keeps its end, where a path has
// its file name.
std::string FitText(std::string_view text, int columns)
{
    if (Text::Width(text) <= columns)
        return std::string(text);
    int room = std::max(columns - static_cast<int>(kCutMark.size()), 0);
    Text::Fit fit = Text::FitEnd(text, room);
    return std::string(kCutMark) + std::string(text.substr(text.size() - fit.bytes));
}

// "~<position>. " and the window's text, short enough for a menu as wide as
// the screen.
std::string ItemText(int position, const VWnd& window, int screenWidth)
{
    char prefix[24];
    int length = std::snprintf(prefix, sizeof prefix, "~%x. ", static_cast<unsigned>(position));
    return prefix + FitText(window.GetText(), screenWidth - kFrameColumns - length);
}

} // namespace

int WindowListChoose(VWnd* const* windows, int count)
{
    VRec screen;
    VDesktop::GetPos(&screen);
    std::vector<std::string> texts;
    std::vector<ResMenuItem> items;
    for (int i = 0; i < count; ++i)
        texts.push_back(ItemText(i, *windows[i], screen.w));
    for (int i = 0; i < count; ++i)
        items.push_back(ResMenuItem { static_cast<uint32_t>(i), 0, nullptr, texts[i].data() });
    std::string title = ResText(kStrWindowListTitle);
    ResMenu list { count, title.empty() ? nullptr : title.data(), items.data() };
    VMenu menu;
    if (menu.CreateFromList(&list, VRec(-1, -1, kListWidth, 0), nullptr, kListFlags, 0) != 0)
        return -1;
    int chosen = menu.DoModal();
    menu.Destroy();
    return chosen >= 0 && chosen < count ? chosen : -1;
}

void MenusInstallHooks()
{
    DesktopHooks& hooks = desktop::Hooks();
    hooks.chooseWindow = WindowListChoose;
    hooks.keyBar = &VKeyBar::Global();
    hooks.setModifiers = KeyBarSetModifiers;
}
