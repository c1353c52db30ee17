#include "viewer/SearchRunner.h"

#include "platform/KernelCore.h"
#include "res/ResIds.h"
#include "ui/VProgressBar.h"
#include "vantor/Kernel.h"
#include "vantor/VDlg.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

constexpr uint32_t kTextControl = 203;
constexpr uint32_t kBarControl = 1091;
constexpr int kFinished = 1;
// How often a waiting user-interface thread looks whether the search ended,
// and how often the worker moves the bar.
constexpr uint32_t kPollMs = 5;
constexpr uint32_t kShowEveryMs = 100;

// What the worker and the user-interface thread share.
struct Job {
    std::function<int64_t(TextSearch::Progress&)> search;
    TextSearch::Progress progress;
    int64_t total = 0;
    int64_t result = TextSearch::kNotFound;
    std::mutex mutex;
    bool done = false;
    VDlg* window = nullptr; // set once the progress window runs
};

int Percent(const Job& job)
{
    if (job.total <= 0)
        return 0;
    int64_t scanned = job.progress.scanned.load(std::memory_order_relaxed);
    return static_cast<int>(std::clamp<int64_t>(scanned * 100 / job.total, 0, 100));
}

uint32_t Worker(void* argument)
{
    auto& job = *static_cast<Job*>(argument);
    job.result = job.search(job.progress);
    std::lock_guard<std::mutex> guard(job.mutex);
    job.done = true;
    if (job.window != nullptr)
        job.window->EndModal(kFinished);
    return 0;
}

// Waits up to `ms` for the worker; true when it has ended.
bool WaitQuietly(Job& job, uint32_t ms)
{
    uint32_t start = KeGetTicks();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(job.mutex);
            if (job.done)
                return true;
        }
        if (KeGetTicks() - start >= ms)
            return false;
        KeSleep(kPollMs);
    }
}

// Moves the progress window's bar from a thread of its own while the
// user-interface thread runs the window, so that it answers keys at once.
class BarMover {
public:
    BarMover(const Job& job, VProgressBar* bar)
        : m_job(job)
        , m_bar(bar)
        , m_thread(bar != nullptr ? KeThread(Move, this) : nullptr)
    { }
    ~BarMover()
    {
        m_moving = false;
        if (m_thread != nullptr)
            KeWaitThread(m_thread);
    }
    BarMover(const BarMover&) = delete;
    BarMover& operator=(const BarMover&) = delete;

private:
    static uint32_t Move(void* self)
    {
        auto& mover = *static_cast<BarMover*>(self);
        while (mover.m_moving.load()) {
            mover.m_bar->SetPos(Percent(mover.m_job));
            KeSleep(kShowEveryMs);
        }
        return 0;
    }

    const Job& m_job;
    VProgressBar* m_bar;
    std::atomic<bool> m_moving { true };
    KeThreadHandle* m_thread;
};

// Shows the progress window until the worker ends it or the user stops
// the search; returns once the worker has ended.
void Watch(VWnd* owner, const std::string& text, Job& job, KeThreadHandle* worker)
{
    VDlg window;
    if (window.Create(kDlgSearchProgress, owner, 0) == 0) {
        window.SetItemText(kTextControl, text.c_str());
        bool running = false;
        {
            std::lock_guard<std::mutex> guard(job.mutex);
            running = !job.done;
            job.window = running ? &window : nullptr;
        }
        if (running) {
            BarMover mover(job, dynamic_cast<VProgressBar*>(window.GetDlgItem(kBarControl)));
            if (window.DoModal() != kFinished)
                job.progress.cancel = true;
            std::lock_guard<std::mutex> guard(job.mutex);
            job.window = nullptr;
        }
    }
    KeWaitThread(worker);
    window.Destroy();
}

} // namespace

namespace SearchRunner {

int64_t Run(VWnd* owner, const std::string& text, int64_t total,
    const std::function<int64_t(TextSearch::Progress&)>& search)
{
    Job job;
    job.search = search;
    job.total = total;
    KeThreadHandle* worker = KeThread(Worker, &job);
    if (worker == nullptr)
        return search(job.progress);
    if (WaitQuietly(job, kQuietMs))
        KeWaitThread(worker);
    else
        Watch(owner, text, job, worker);
    return job.progress.cancel ? TextSearch::kCancelled : job.result;
}

} // namespace SearchRunner
