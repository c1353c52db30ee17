// FS_VDeleteFiles: the job runs on a worker thread while this thread runs
// its progress window; a quiet job runs here without one.
#include "fsmodule/FsDeleteJob.h"
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsModule.h"
#include "vantor/Kernel.h"

namespace {

constexpr int kDeleteDialog = 107;

uint32_t RunJob(void* job)
{
    static_cast<FsDeleteJob*>(job)->Run();
    return 0;
}

} // namespace

int FS_VDeleteFiles(VInstance handle, FileEntry* entries, int count, uint32_t flags)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr || entries == nullptr || count <= 0)
        return 0;
    FsJobWindow window;
    FsDeleteJob job(instance->directory, entries, count, flags, window);
    KeThreadHandle* worker = nullptr;
    if ((flags & kOpQuiet) == 0 && window.Create(kDeleteDialog))
        worker = KeThread(RunJob, &job);
    if (worker == nullptr) {
        job.Run();
        return 0;
    }
    window.RunModal();
    // The window was closed by the worker at its end, or by the user.
    job.Cancel();
    window.Abandon();
    KeWaitThread(worker);
    return 0;
}
