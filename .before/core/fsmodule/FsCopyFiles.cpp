// FS_VGetFiles and FS_VPutFiles: the job runs on a worker thread while this
// thread runs its progress window; a quiet job runs here without one.
#include "fsmodule/FsCopyDestination.h"
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsPath.h"
#include "fsmodule/VCopyDlg.h"
#include "platform/KeError.h"
#include "vantor/Cfg.h"
#include "vantor/Kernel.h"

#include <string_view>

namespace {

// KeThread's entry point. The job lives on Run's stack, which outlives the worker because Run
// waits for it.
uint32_t RunJob(void* job)
{
    static_cast<FsCopyJob*>(job)->Run();
    return 0;
}

// The ApiCopy setting: 1 lets the kernel copy the files.
uint32_t ApiCopyFlag()
{
    // A missing section or setting counts as 0, and the handle is closed whenever it was opened.
    CfgHandle main = CfgOpen("Main");
    int32_t value = 0;
    bool found = main != nullptr && CfgQueryDw(main, "ApiCopy", &value) == 0;
    if (main != nullptr)
        CfgClose(main);
    // Only bit 0 is tested, so a value of 3 also turns kernel copying on.
    return found && (value & 1) != 0 ? kOpApiCopy : 0;
}

// "a/.." and ".." are refused, but "../a" is kept.
bool LeadsUp(std::string_view path) { return path == ".." || path.ends_with("/.."); }

int Run(std::vector<FsCopySource> sources, std::string destination, uint32_t flags, uint64_t total)
{
    // With no sources there is no window and no job.
    if (sources.empty())
        return 0;
    flags |= ApiCopyFlag();
    std::atomic<bool> cancelled { false };
    auto dialog = std::make_unique<VCopyDlg>(cancelled);
    VCopyDlg* progress = dialog.get();
    FsJobWindow window(std::move(dialog));
    // For a quiet job, or a window that fails to open, the job runs with no dialog.
    bool shown = (flags & kOpQuiet) == 0
        && window.Create((flags & kOpMove) ? VCopyDlg::kMoveDialog : VCopyDlg::kCopyDialog);
    FsCopyJob job(std::move(sources), std::move(destination), flags, total, cancelled, window,
        shown ? progress : nullptr);
    KeThreadHandle* worker = shown ? KeThread(RunJob, &job) : nullptr;
    // When the thread cannot start, the job runs on this thread and the window never runs.
    if (worker == nullptr) {
        job.Run();
        return 0;
    }
    window.RunModal();
    // The window was closed by the worker at its end, or went away.
    cancelled = true;
    window.Abandon();
    KeWaitThread(worker);
    return 0;
}

} // namespace

int FS_VGetFiles(VInstance handle, FileEntry* entries, int count, const char* destination,
    uint32_t flags, uint64_t totalBytes)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr || destination == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    std::vector<FsCopySource> sources;
    // Null entries or a count of 0 or less give an empty list, and Run then returns 0.
    for (int i = 0; entries != nullptr && i < count; ++i) {
        // Only names within the directory; ".." is the way up, not an entry.
        if (entries[i].name != nullptr && FsPath::IsEntryName(entries[i].name))
            sources.push_back(
                { FsPath::Join(instance->directory, entries[i].name), entries[i].FileSize() });
    }
    // Run returns 0 whether entries were copied, skipped or cancelled.
    return Run(
        std::move(sources), FsCopyDestination(instance->directory, destination), flags, totalBytes);
}

int FS_VPutFiles(
    VInstance handle, FileEntry* entries, int count, uint32_t flags, uint64_t totalBytes)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    std::vector<FsCopySource> sources;
    for (int i = 0; entries != nullptr && i < count; ++i) {
        const char* name = entries[i].name;
        if (name == nullptr || *name == '\0' || LeadsUp(name))
            continue;
        // A relative name is taken from the process's current directory, not from the instance's.
        std::string path = *name == '/' ? name : FsPath::Join(FsPath::Current(), name);
        sources.push_back({ std::move(path), entries[i].FileSize() });
    }
    std::string destination = instance->directory;
    // The trailing "/" makes the job treat the destination as a directory to copy into.
    if (destination.back() != '/')
        destination += '/';
    return Run(std::move(sources), destination, flags, totalBytes);
}
