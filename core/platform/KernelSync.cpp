// Sleeping, ticks, the bell, critical sections and events.
#include "platform/KeError.h"
#include "platform/KernelCore.h"
#include "vantor/Kernel.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <new>
#include <sched.h>

struct KeCS {
    std::recursive_mutex mutex;
};

namespace {

// An auto-reset event: a wait consumes the signal.
struct Event {
    std::mutex mutex;
    std::condition_variable signalled;
    bool isSet = false;
};

std::atomic<int (*)()> g_bell { nullptr };

Event* ToEvent(KeHandle handle)
{
    return handle == KeInvalid || handle == 0 ? nullptr : reinterpret_cast<Event*>(handle);
}

int InvalidHandle()
{
    KeSetError(KeErr::InvalidHandle);
    return -1;
}

} // namespace

int KeSleep(uint32_t ms)
{
    if (ms == 0) {
        sched_yield();
        return 0;
    }
    timespec left { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000 };
    while (nanosleep(&left, &left) != 0 && errno == EINTR) { }
    return 0;
}

uint32_t KeGetTicks()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms
        = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<uint32_t>(ms);
}

void KeSetBellHook(int (*bell)()) { g_bell.store(bell); }

int KeSound(uint32_t /*frequency*/, uint32_t ms)
{
    int (*bell)() = g_bell.load();
    if (bell == nullptr) {
        KeSetError(KeErr::InvalidFunction);
        return -1;
    }
    if (bell() != 0) {
        KeSetError(KeErr::NoInfo);
        return -1;
    }
    KeSetError(0);
    return KeSleep(ms);
}

KeCS* KeInitCS() { return new (std::nothrow) KeCS; }

int KeEnterCS(KeCS* cs)
{
    if (cs == nullptr)
        return InvalidHandle();
    cs->mutex.lock();
    return 0;
}

int KeLeaveCS(KeCS* cs)
{
    if (cs == nullptr)
        return InvalidHandle();
    cs->mutex.unlock();
    return 0;
}

int KeFreeCS(KeCS* cs)
{
    delete cs;
    return 0;
}

KeHandle KeCreateEvent()
{
    auto* event = new (std::nothrow) Event;
    KeSetError(event != nullptr ? 0 : KeErr::NotEnoughMemory);
    return event != nullptr ? reinterpret_cast<KeHandle>(event) : KeInvalid;
}

int KeSetEvent(KeHandle handle)
{
    Event* event = ToEvent(handle);
    if (event == nullptr)
        return InvalidHandle();
    {
        std::lock_guard lock(event->mutex);
        event->isSet = true;
    }
    event->signalled.notify_one();
    return 0;
}

int KeResetEvent(KeHandle handle)
{
    Event* event = ToEvent(handle);
    if (event == nullptr)
        return InvalidHandle();
    std::lock_guard lock(event->mutex);
    event->isSet = false;
    return 0;
}

int KeWaitEvent(KeHandle handle)
{
    Event* event = ToEvent(handle);
    if (event == nullptr)
        return InvalidHandle();
    std::unique_lock lock(event->mutex);
    event->signalled.wait(lock, [event] { return event->isSet; });
    event->isSet = false;
    return 0;
}

int KeFreeEvent(KeHandle handle)
{
    Event* event = ToEvent(handle);
    if (event == nullptr)
        return InvalidHandle();
    delete event;
    return 0;
}
