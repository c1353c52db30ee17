/*
 * A single process-wide instance holds module 0's running-job count and terminating flag, with the
 * count guarded by the recursive job lock. It also keeps a separately locked list of job windows.
 * FsRunningJob raises and lowers the count, and each drop wakes the console so that a waiter
 * checks again.
 */
#include "fsmodule/FsModuleState.h"

#include "fsmodule/FsJobWindow.h"
#include "ui/ConsolePort.h"

#include <algorithm>

FsModuleState& FsModuleState::Get()
{
    static FsModuleState state;
    return state;
}

void FsModuleState::Reset()
{
    std::lock_guard guard(m_jobLock);
    m_runningJobs = 0;
    m_terminating = false;
}

int FsModuleState::RunningJobs()
{
    std::lock_guard guard(m_jobLock);
    return m_runningJobs;
}

void FsModuleState::JobStarted()
{
    std::lock_guard guard(m_jobLock);
    ++m_runningJobs;
}

void FsModuleState::JobFinished()
{
    {
        std::lock_guard guard(m_jobLock);
        // The lock is released before the wake, so a woken waiter can take it at once in
        // RunningJobs.
        --m_runningJobs;
    }
    // Whoever waits for the last job (the wait box) looks again at once.
    Console().Wake();
}

void FsModuleState::Watch(FsJobWindow* window)
{
    std::lock_guard guard(m_windowsLock);
    m_windows.push_back(window);
}

void FsModuleState::Unwatch(FsJobWindow* window)
{
    std::lock_guard guard(m_windowsLock);
    std::erase(m_windows, window);
}

void FsModuleState::AbandonJobs()
{
    std::lock_guard guard(m_windowsLock);
    // The windows lock is held for the whole loop, so no job can unwatch its window while it is
    // being abandoned.
    for (FsJobWindow* window : m_windows)
        window->Abandon();
}
