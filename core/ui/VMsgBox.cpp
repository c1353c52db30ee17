#include "vantor/VMsgBox.h"

#include "platform/Text.h"
#include "res/ResText.h"
#include "ui/Desktop.h"
#include "ui/Framework.h"
#include "ui/UiHooks.h"
#include "ui/VButton.h"
#include "ui/VStatic.h"
#include "vantor/CodePage.h"
#include "vantor/Kernel.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kVisibleFlag = 0x01;
constexpr uint32_t kFirstButtonFlags = 0x83;
constexpr uint32_t kButtonFlags = 0x03;
constexpr int kMinButtonWidth = 8;
// A fitted box is never narrower: a short text still gets room for its
// buttons and does not look lost.
constexpr int kMinFitWidth = 40;

// The buttons in their order on the screen, with their caption strings.
struct ButtonKind {
    uint32_t bit;
    StringId caption;
};

constexpr ButtonKind kButtonKinds[] = {
    { VMsgBox::kOk, kStrButtonOk },
    { VMsgBox::kRetry, kStrButtonRetry },
    { VMsgBox::kAbort, kStrButtonAbort },
    { VMsgBox::kIgnore, kStrButtonIgnore },
    { VMsgBox::kClose, kStrButtonClose },
    { VMsgBox::kYes, kStrButtonYes },
    { VMsgBox::kNo, kStrButtonNo },
    { VMsgBox::kAll, kStrButtonAll },
    { VMsgBox::kSkipAll, kStrButtonSkipAll },
    { VMsgBox::kContinue, kStrButtonContinue },
    { VMsgBox::kTryAgain, kStrButtonTryAgain },
    { VMsgBox::kSkip, kStrButtonSkip },
    { VMsgBox::kCancel, kStrButtonCancel },
    { VMsgBox::kHelp, kStrButtonHelp },
};

// The exit question asked by the desktop.
constexpr VRec kExitBoxRect(-1, -1, 55, 5);
constexpr uint32_t kExitBoxFlags = 0x804;

int ConfirmExit()
{
    std::string title = ResText(kStrExitTitle);
    std::string text = ResText(kStrExitQuestion);
    return VMessageBox(nullptr, kExitBoxRect, title.c_str(), text.c_str(),
        VMsgBox::kYes | VMsgBox::kNo, VMsgBox::kYes, kExitBoxFlags);
}

// The columns each line of `text` takes.
std::vector<int> LineWidths(std::string_view text)
{
    std::vector<int> widths;
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        widths.push_back(Text::Width(text.substr(start, end - start)));
        start = end + 1;
    }
    return widths;
}

} // namespace

int VMsgBox::Paint()
{
    if (!(GetFlags() & kAlert))
        return VDlg::Paint();
    const uint8_t* palette = ColGetPalette();
    Fill(U' ', palette[kPalMessageBox]);
    DrawFrame(kDoubleFrame, palette[kPalMessageBoxFrame], 0);
    return 0;
}

int VMsgBox::OnCommand(int code) { return EndModal(code); }

int VMsgBox::CreateBox(VWnd* parent, VRec rect, const char* title, const char* text,
    uint32_t buttons, uint32_t defaultButton, uint32_t flags)
{
    {
        FrameworkLock guard(Fw().lock);
        if (CreateDialogWindow(title, rect, parent, flags) != 0)
            return -1;
        AddControl(std::make_unique<VStatic>(), text, VRec(2, 1, Width() - 4, Height() - 3),
            kVisibleFlag | (flags & kCentred), 0);
        AddButtons(buttons, defaultButton);
    }
    // Outside the lock: the bell waits for its duration.
    if (flags & kBeep)
        KeSound(1000, 100);
    return 0;
}

// One row of buttons, one column apart, centred. The first starts a group
// that holds them all, so the arrow keys move between them.
void VMsgBox::AddButtons(uint32_t buttons, uint32_t defaultButton)
{
    struct Planned {
        uint32_t bit;
        std::string caption;
        int width;
    };
    std::vector<Planned> row;
    int total = 0;
    for (const ButtonKind& kind : kButtonKinds) {
        if (!(buttons & kind.bit))
            continue;
        std::string caption = ResText(kind.caption);
        int width = std::max(Text::Width(caption) + 2, kMinButtonWidth);
        total += width + 1;
        row.push_back({ kind.bit, std::move(caption), width });
    }
    int x = Width() / 2 - total / 2;
    for (const Planned& button : row) {
        uint32_t flags = (&button == &row.front() ? kFirstButtonFlags : kButtonFlags)
            | (button.bit == defaultButton ? kDefault : 0);
        AddControl(std::make_unique<VButton>(), button.caption.c_str(),
            VRec(x, Height() - 2, button.width, 1), flags, button.bit);
        x += button.width + 1;
    }
    SetInitialFocus(InitialFocus(defaultButton));
}

// The default button if it can take the focus, else the first child that
// can.
VWnd* VMsgBox::InitialFocus(uint32_t defaultButton)
{
    VWnd* button = GetDlgItem(defaultButton);
    if (button != nullptr && (button->GetFlags() & kFocusable))
        return button;
    for (int i = 0; i < ChildCount(); ++i) {
        if (Child(i)->GetFlags() & kFocusable)
            return Child(i);
    }
    return nullptr;
}

// The text sits two columns inside the frame on either side and from the
// first row; a blank row and the buttons' row come under it.
VRec VMsgBox::Fit(const char* text)
{
    std::vector<int> lines = LineWidths(text != nullptr ? text : "");
    int widest = *std::max_element(lines.begin(), lines.end());
    VRec screen;
    VDesktop::GetPos(&screen);
    int width = std::clamp(widest + 6, kMinFitWidth, std::max(screen.w - 4, kMinFitWidth));
    int area = width - 4;
    int rows = 0;
    for (int columns : lines)
        rows += std::max(1, (columns + area - 1) / area);
    int height = std::min(rows + 4, std::max(screen.h - 2, 5));
    return VRec(-1, -1, width, height);
}

int VMessageBox(VWnd* parent, VRec rect, const char* title, const char* text, uint32_t buttons,
    uint32_t defaultButton, uint32_t flags)
{
    VMsgBox box;
    if (box.CreateBox(parent, rect, title, text, buttons, defaultButton, flags | VWnd::kShadow)
        != 0)
        return -1;
    int result = box.DoModal();
    box.Destroy();
    return result;
}

void DialogsInstallHooks() { desktop::Hooks().confirmExit = ConfirmExit; }
