// Module 0's start and end, and its record in the module table.
#include "fsmodule/FsModule.h"

#include "fsmodule/FsCompare.h"
#include "fsmodule/FsDiskMenu.h"
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsKeyBar.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModuleState.h"
#include "fsmodule/FsSaver.h"
#include "fsmodule/VWaitDlg.h"
#include "host/Plugins.h"
#include "res/ResText.h"
#include "ui/Desktop.h"
#include "vantor/Kernel.h"
#include "vantor/VDesktop.h"

namespace {

// These values are separate from FsMessages' question box: this box is centred both ways and one
// row taller.
constexpr VRec kQuestionRect(-1, -1, 68, 6);
constexpr uint32_t kQuestionFlags = 0x814;
constexpr VRec kWaitRect(-1, -1, 50, 4);
constexpr uint32_t kWaitFlags = 0x42;

// Every instance shows a local directory.
int GetFlags(VInstance) { return 1; }

// The panel handles every key itself.
int ProcessInput(VInstance, const KeyEvent*) { return 1; }

// Jobs still run: stop them now (Yes), or wait for them (No) until they end
// or the user stops waiting.
void AskAboutRunningJobs()
{
    std::string question = ResText(kStrJobsRunningQuestion);
    int answer = VMessageBox(nullptr, kQuestionRect, "", question.c_str(),
        VMsgBox::kYes | VMsgBox::kNo, VMsgBox::kYes, kQuestionFlags);
    // Any answer but No, including Esc or a box that went away, returns at once, and the caller
    // goes on to stop the jobs.
    if (answer != VMsgBox::kNo)
        return;
    VWaitDlg wait;
    std::string text = ResText(kStrWaitingForJobs);
    // CreateBox returns 0 on success; the wait dialog runs modally only then. Destroy below runs
    // in either case.
    if (wait.CreateBox(nullptr, kWaitRect, "", text.c_str(), VMsgBox::kCancel, VMsgBox::kCancel,
            kWaitFlags | VWnd::kShadow)
        == 0)
        wait.DoModal();
    wait.Destroy();
}

// Plug-ins are searched in index order, and the first one that has a saver step wins. When none
// has one, the entries are empty.
ScreenSaverEntries FindSaver()
{
    PluginRecord record;
    for (int index = 0; PluginGet(index, &record) == 0; ++index) {
        if (record.VSaverStep != nullptr)
            return { record.VSaverLoad, record.VSaverUnload, record.VSaverStep };
    }
    return {};
}

} // namespace

int FS_VInitialize(const PluginInitRecord*, int)
{
    FsModuleState::Get().Reset();
    return 0;
}

void FS_VTerminate(int)
{
    FsModuleState& state = FsModuleState::Get();
    if (state.RunningJobs() > 0)
        AskAboutRunningJobs();
    // Terminating is set before the jobs are abandoned, so a worker's next FsJobAdvance returns 1
    // and FsGetKeyBar hands out empty labels from then on.
    state.SetTerminating();
    state.AbandonJobs();
    // Polls in 1 ms sleeps until every job has ended. Only after that are the drive list, disk
    // menu and key bar released.
    while (state.RunningJobs() > 0)
        KeSleep(1);
    FsSetDriveList({});
    FsReleaseDiskMenu();
    FsReleaseKeyBar();
}

const PluginRecord* FsModuleRecord()
{
    // The record is built once, on first call, by the lambda. The returned pointer stays valid for
    // the rest of the program.
    static const PluginRecord record = [] {
        PluginRecord internal {};
        internal.VInitialize = FS_VInitialize;
        internal.VTerminate = FS_VTerminate;
        internal.VOpenPlugin = FS_VOpenPlugin;
        internal.VClosePlugin = FS_VClosePlugin;
        internal.VSetDirectory = FS_VSetDirectory;
        internal.VGetFlags = GetFlags;
        internal.VGetDirectory = FS_VGetDirectory;
        internal.VFindFiles = FS_VFindFiles;
        internal.VFindClose = FS_VFindClose;
        internal.VCreateDirectory = FS_VCreateDirectory;
        internal.VDeleteFiles = FS_VDeleteFiles;
        internal.VGetFiles = FS_VGetFiles;
        internal.VPutFiles = FS_VPutFiles;
        internal.VCreateDiskMenu = FS_VCreateDiskMenu;
        internal.VCompare = FsCompare;
        internal.VProcessInput = ProcessInput;
        internal.VSaverLoad = FsSaverLoad;
        internal.VSaverUnload = FsSaverUnload;
        internal.VSaverStep = FsSaverStep;
        internal.VGetKeyBar = FsGetKeyBar;
        return internal;
    }();
    return &record;
}

void FsModuleRegister() { PluginsRegisterInternal(FsModuleRecord()); }

void FsModuleInstallHooks() { desktop::Hooks().findSaver = FindSaver; }
