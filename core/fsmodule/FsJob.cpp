// FsRunJob: a plug-in's work on a worker thread, watched by the same window
// as a copy of module 0.
#include "vantor/FsJob.h"

#include "fsmodule/FsCopyMeter.h"
#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsModuleState.h"
#include "fsmodule/VCopyDlg.h"
#include "platform/KernelCore.h"
#include "vantor/Kernel.h"

#include <atomic>
#include <memory>

// Shared by the thread that calls FsRunJob and the worker that runs `work`. `cancelled` is atomic
// because FsRunJob sets it once the modal loop ends, while the worker reads it in FsJobAdvance.
struct FsJob {
    FsJobWork work = nullptr;
    void* context = nullptr;
    int result = 0;
    std::atomic<bool> cancelled { false };
    VCopyDlg* dialog = nullptr; // null when the work runs unwatched
    FsJobWindow* window = nullptr;
    FsCopyMeter meter;
    // The tick count when FsRunJob began. FsJobAdvance subtracts it to give the meter its elapsed
    // milliseconds.
    uint32_t start = 0;
};

namespace {

uint32_t RunWork(void* argument)
{
    auto* job = static_cast<FsJob*>(argument);
    {
        // The guard's scope covers only the work, so it ends before the window is closed.
        FsRunningJob running;
        job->result = job->work(job, job->context);
    }
    // Ends the dialog's modal loop, so that RunModal returns in FsRunJob and the job can be
    // collected.
    job->window->Close();
    return 0;
}

} // namespace

int FsRunJob(const char* title, uint64_t total, FsJobWork work, void* context)
{
    FsJob job;
    job.work = work;
    job.context = context;
    job.meter.total = total;
    job.start = KeGetTicks();
    auto dialog = std::make_unique<VCopyDlg>(job.cancelled);
    VCopyDlg* progress = dialog.get();
    FsJobWindow window(std::move(dialog));
    job.window = &window;
    bool shown = window.Create(VCopyDlg::kCopyDialog);
    if (shown && title != nullptr)
        progress->SetText(title);
    // With no dialog, FsJobFile and FsJobAdvance keep counting bytes but draw nothing.
    job.dialog = shown ? progress : nullptr;
    KeThreadHandle* worker = shown ? KeThread(RunWork, &job) : nullptr;
    // Either the window or the thread failed, so the work runs synchronously on this thread. The
    // dialog is cleared again because `shown` may be true while the thread failed.
    if (worker == nullptr) {
        job.dialog = nullptr;
        return work(&job, context);
    }
    window.RunModal();
    // Ended by the worker, or the window went away: either way the work
    // stops at its next step.
    job.cancelled = true;
    // Abandon comes before the wait: a worker blocked in a question would otherwise wait for a
    // loop that no longer runs, and KeWaitThread would never return.
    window.Abandon();
    KeWaitThread(worker);
    return job.result;
}

void FsJobFile(FsJob* job, const char* source, const char* target, uint64_t bytes)
{
    if (job == nullptr)
        return;
    // Moves the previous file's bytes into the total. For example, after a 100-byte file, `done`
    // grows by 100 and `copied` starts again from 0.
    job->meter.done += job->meter.copied;
    job->meter.copied = 0;
    job->meter.fileSize = bytes;
    if (job->dialog != nullptr) {
        job->dialog->SetFile(source != nullptr ? source : "", target != nullptr ? target : "");
        job->dialog->Refresh(true);
    }
}

int FsJobAdvance(FsJob* job, uint64_t bytes)
{
    if (job == nullptr)
        return 0;
    job->meter.copied += bytes;
    if (job->dialog != nullptr) {
        job->meter.elapsedMs = KeGetTicks() - job->start;
        job->dialog->SetReading(job->meter.Read(), job->meter.total != 0);
        job->dialog->Refresh(false);
    }
    // Nonzero tells the work to stop at this step: either the window asked for it or module 0 is
    // ending.
    return job->cancelled || FsModuleState::Get().Terminating() ? 1 : 0;
}
