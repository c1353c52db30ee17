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
#include <vector>

namespace {

constexpr uint32_t kVisibleFlag = 0x01;
constexpr uint32_t kFirstButtonFlags = 0x83;
constexpr uint32_t kButtonFlags = 0x03;
constexpr int kMinButtonWidth = 8;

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
