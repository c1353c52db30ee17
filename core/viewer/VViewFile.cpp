// VViewFile: opens a file (asking Retry or Cancel while it cannot), shows
// it in a VViewer where the history says the user left it, and keeps the
// place for the next time.
#include "fsmodule/FsMessages.h"
#include "platform/FsCore.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/VMsgBox.h"
#include "viewer/VViewer.h"
#include "viewer/ViewHistory.h"

#include <climits>

namespace {

constexpr uint32_t kOpenMode = kFsOpenExisting | kFsRead | kFsShareRead | kFsShareWrite;

// The path as the history keeps it: absolute.
std::string FullPath(const char* path)
{
    if (path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (FsGetCwd(cwd, sizeof cwd) != 0)
        return path;
    std::string full = cwd;
    return (full.empty() || full.back() != '/' ? full + "/" : full) + path;
}

// The handle, or -1 once the user gave up.
int OpenAsking(const std::string& path)
{
    for (;;) {
        int handle = FsOpen(path.c_str(), kOpenMode, 0);
        if (handle >= 0)
            return handle;
        FsBox box = FsErrorBox(path, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        if (FsShowBox(box) != VMsgBox::kRetry)
            return -1;
    }
}

class OpenFile {
public:
    explicit OpenFile(int handle)
        : m_handle(handle)
    { }
    ~OpenFile() { FsClose(m_handle); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    int m_handle;
};

// A file met for the first time that starts with the UTF-16LE byte-order
// mark is shown as UTF-16LE.
bool StartsAsUtf16(int handle)
{
    unsigned char start[2] = {};
    return FsReadAt(handle, 0, start, 2) == 2 && start[0] == 0xFF && start[1] == 0xFE;
}

class SectionHandle {
public:
    SectionHandle()
        : m_section(CfgOpen(ViewHistory::kSection))
    { }
    ~SectionHandle()
    {
        if (m_section != nullptr)
            CfgClose(m_section);
    }
    SectionHandle(const SectionHandle&) = delete;
    SectionHandle& operator=(const SectionHandle&) = delete;
    CfgHandle Get() const { return m_section; }

private:
    CfgHandle m_section;
};

} // namespace

int VViewFile(const char* path, int x, int y, int width, int height, int)
{
    if (path == nullptr || path[0] == '\0')
        return -1;
    std::string full = FullPath(path);
    int handle = OpenAsking(full);
    if (handle < 0)
        return -1;
    OpenFile file(handle);
    VViewer viewer(handle);
    if (!viewer.Valid())
        return -1;
    bool fill = width <= 0 || height <= 0;
    VRec rect = fill ? VViewer::DesktopArea() : VRec(x, y, width, height);
    viewer.FillDesktop(fill);

    SectionHandle section;
    ViewHistory history(section.Get());
    viewer.SearchSettings().text = history.SearchText();
    ViewState& state = viewer.State();
    history.Find(full, state);
    if (!history.Found() && StartsAsUtf16(handle))
        state.codePage = TextCodec::kUnicode;

    if (viewer.Create(full.c_str(), rect, nullptr, VWnd::kListed, 0) != 0)
        return -1;
    viewer.SetCursor(0, 0, VWnd::kCursorHidden);
    viewer.DoModal();
    viewer.Destroy();
    history.Store(full, state);
    history.SetSearchText(viewer.SearchSettings().text);
    return 0;
}
