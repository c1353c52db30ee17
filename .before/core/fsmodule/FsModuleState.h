// What module 0 shares between its instances, its jobs and its end: the job
// lock, the number of running jobs and the terminating flag.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

class FsJobWindow;

class FsModuleState {
public:
    static FsModuleState& Get();

    // A fresh start: no jobs, not terminating.
    void Reset();
    // Guards the running-job count and every use of the process's current
    // directory by module 0.
    std::recursive_mutex& JobLock() { return m_jobLock; }
    int RunningJobs();
    bool Terminating() const { return m_terminating.load(); }
    void SetTerminating() { m_terminating = true; }

    // The windows of the jobs that run now, so that the module's end can
    // take back the questions they ask.
    void Watch(FsJobWindow* window);
    void Unwatch(FsJobWindow* window);
    void AbandonJobs();

private:
    friend class FsRunningJob;
    void JobStarted();
    void JobFinished();

    std::recursive_mutex m_jobLock;
    int m_runningJobs = 0;
    std::atomic<bool> m_terminating { false };
    std::mutex m_windowsLock;
    std::vector<FsJobWindow*> m_windows;
};

// Counts a job as running for as long as the object lives.
class FsRunningJob {
public:
    FsRunningJob() { FsModuleState::Get().JobStarted(); }
    ~FsRunningJob() { FsModuleState::Get().JobFinished(); }
    FsRunningJob(const FsRunningJob&) = delete;
    FsRunningJob& operator=(const FsRunningJob&) = delete;
};
