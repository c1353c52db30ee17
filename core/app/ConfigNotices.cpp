#include "app/ConfigNotices.h"

#include "config/CfgCore.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/Cfg.h"
#include "vantor/VDesktop.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kBoxWidth = 70;
constexpr int kMinTextWidth = 20;
// The frame, the row of buttons and a blank row above it.
constexpr int kOtherRows = 4;

// Rows for `text` wrapped at word ends into `width` columns; one more than
// an even cut needs, since words do not end at the edge.
int TextRows(const std::string& text, int width) { return Text::Width(text) / width + 2; }

void ShowNotice(const std::string& notice, const char* title)
{
    VRec screen;
    VDesktop::GetPos(&screen);
    int width = std::min(kBoxWidth, std::max(screen.w - 2, kMinTextWidth + 4));
    int rows = TextRows(notice, width - 4);
    int height = std::min(rows + kOtherRows, std::max(screen.h - 2, kOtherRows + 1));
    VMessageBox(nullptr, VRec(-1, -1, width, height), title, notice.c_str(), VMsgBox::kOk,
        VMsgBox::kOk, VMsgBox::kAlert);
}

} // namespace

void ShowConfigNotices()
{
    std::string title = ResText(kStrSettingsNoticeTitle);
    while (const char* taken = CfgTakeNotice()) {
        // The notice is valid until the next call, and the box runs a loop.
        std::string notice = taken;
        ShowNotice(notice, title.c_str());
    }
}
