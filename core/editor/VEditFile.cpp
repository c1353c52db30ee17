// VEditFile: the editor as the rest of the program opens it.
#include "editor/VEditor.h"
#include "fsmodule/FsMessages.h"
#include "platform/KeError.h"
#include "ui/Desktop.h"
#include "vantor/VDesktop.h"
#include "vantor/VMsgBox.h"

namespace {

constexpr uint32_t kListed = VWnd::kListed;

// The desktop above the key bar.
VRec DesktopArea()
{
    VRec desk;
    VDesktop::GetPos(&desk);
    VWnd* keyBar = desktop::Hooks().keyBar;
    if (keyBar != nullptr && (keyBar->GetFlags() & VWnd::kVisible))
        desk.h = static_cast<int16_t>(desk.h - 1);
    return desk;
}

} // namespace

int VEditFile(const char* path, int x, int y, int width, int height, int)
{
    if (path == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    bool fitDesktop = width <= 0 || height <= 0;
    VRec area = DesktopArea();
    VRec rect(x, y, fitDesktop ? area.w : width, fitDesktop ? area.h : height);
    VEditor editor;
    editor.FollowDesktop(fitDesktop);
    while (editor.Create(path, rect, nullptr, kListed, 0) != 0) {
        FsBox box = FsErrorBox(path, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        if (FsShowBox(box) != static_cast<int>(VMsgBox::kRetry))
            return -1;
    }
    editor.DoModal();
    // A loop that ended without the editor closing (the terminal went away)
    // leaves nobody to answer questions.
    editor.CloseUnasked();
    return editor.SavedOnce() ? 2 : 0;
}
