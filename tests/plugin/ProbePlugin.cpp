// A plug-in built from the public headers alone, as the plug-ins of
// plugins/ are. It is linked with --no-undefined, so every host function it
// names must be exported by libvcore.so, and the end-to-end test runs it
// in the real program: it offers one item in the plug-in commands menu;
// choosing it shows a dialog of its own resources naming the panel's
// directory and cursor row, runs a program on the user screen, and says
// so in a message box.
#include "vantor/Fs.h"
#include "vantor/FsModule.h"
#include "vantor/KeyBar.h"
#include "vantor/Plugin.h"
#include "vantor/Res.h"
#include "vantor/Util.h"
#include "vantor/VDesktop.h"
#include "vantor/VDlg.h"
#include "vantor/VMsgBox.h"

#include <cstdio>
#include <string>

VEXTERN_C VEXPORT const char VResources[] = R"lng(
strings
    1   "Probe"
    2   "~Probe the plug-in interface"
    3   "The probe ran true: %d."
end

dialog 1  -1 -1 60 7  "Probe"
    Static   0x01     2  1 56 1   10
    Static   0x01     2  2 56 1   11
    Button   0x87    25  4 10 1   1      "~OK"
end
)lng";

namespace {

constexpr int kMenuText = 2;
constexpr int kDoneText = 3;
constexpr int kDialog = 1;
constexpr uint32_t kDirectoryText = 10;
constexpr uint32_t kCursorText = 11;

// The library's own handle: its resources are found through it.
KeHandle g_library = 0;
std::string g_menuText;
ResMenuItem g_items[1];

std::string OwnString(int id)
{
    char* text = ResLoadString(g_library, id);
    std::string copy = text != nullptr ? text : "";
    ResFreeString(text);
    return copy;
}

// The dialog names where the panel is and which row its cursor is on.
void ShowPanel(VFilePanel* panel)
{
    VDlg dialog;
    if (dialog.Create(kDialog, nullptr, g_library) != 0)
        return;
    std::string directory = std::string("Directory: ") + VPanelDirectory(panel);
    std::string cursor = "Cursor row: " + std::to_string(VPanelCurPos(panel)) + " of "
        + std::to_string(VPanelEntryCount(panel));
    dialog.SetItemText(kDirectoryText, directory.c_str());
    dialog.SetItemText(kCursorText, cursor.c_str());
    dialog.DoModal();
    dialog.Destroy();
}

// Runs `true` on the user screen, as an archiver runs, and tells its result.
void RunProgram()
{
    const char* argv[] = { "true", nullptr };
    VDesktop::Suspend();
    int status = KeRun(argv);
    VDesktop::Resume();
    std::string format = OwnString(kDoneText);
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), status);
    VMessageBox(nullptr, VRec(-1, -1, 40, 5), "Probe", text, VMsgBox::kOk, VMsgBox::kOk, 0);
}

} // namespace

// Host functions the plug-ins of plugins/ use besides those above; naming
// them here makes the link prove they are exported.
VEXTERN_C VEXPORT const void* const VProbeImports[] = {
    reinterpret_cast<const void*>(&AddEndSlash),
    reinterpret_cast<const void*>(&AddRandomName),
    reinterpret_cast<const void*>(&FormatNumber),
    reinterpret_cast<const void*>(&FsGetTempPath),
    reinterpret_cast<const void*>(&FsGetCwd),
    reinterpret_cast<const void*>(&FsSetCwd),
    reinterpret_cast<const void*>(&FsMkDir),
    reinterpret_cast<const void*>(&FsKill),
    reinterpret_cast<const void*>(&FsOpen),
    reinterpret_cast<const void*>(&FsRead),
    reinterpret_cast<const void*>(&FsWrite),
    reinterpret_cast<const void*>(&FsSeek),
    reinterpret_cast<const void*>(&FsClose),
    reinterpret_cast<const void*>(&FS_VOpenPlugin),
    reinterpret_cast<const void*>(&FS_VClosePlugin),
    reinterpret_cast<const void*>(&FS_VSetDirectory),
    reinterpret_cast<const void*>(&FS_VFindFiles),
    reinterpret_cast<const void*>(&FS_VFindClose),
    reinterpret_cast<const void*>(&FS_VGetFiles),
    reinterpret_cast<const void*>(&FS_VDeleteFiles),
    reinterpret_cast<const void*>(&KeyBarSetLabels),
    reinterpret_cast<const void*>(&ResGetLanguage),
    reinterpret_cast<const void*>(&VPanelClosePlugin),
    reinterpret_cast<const void*>(&VPanelEntries),
    reinterpret_cast<const void*>(&VPanelModuleFlags),
    reinterpret_cast<const void*>(&VPanelInstance),
    reinterpret_cast<const void*>(&VScreenSaver),
};

VEXTERN_C
{
    VEXPORT int VInitialize(const PluginInitRecord* record, int)
    {
        if (record == nullptr || record->size != sizeof(PluginInitRecord))
            return 1;
        g_library = record->library;
        return 0;
    }

    VEXPORT int VCreateCommandsMenu(ResMenuItem * *items, VFilePanel*)
    {
        g_menuText = OwnString(kMenuText);
        g_items[0] = ResMenuItem { 1, 0, nullptr, g_menuText.data() };
        *items = g_items;
        return 1;
    }

    // Does its whole job inside the call: no instance to show.
    VEXPORT VInstance VOpenPlugin(uint32_t, int, VFilePanel* panel)
    {
        ShowPanel(panel);
        RunProgram();
        return nullptr;
    }
}
