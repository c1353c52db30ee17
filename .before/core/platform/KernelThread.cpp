// Threads and their identifiers.
#include "platform/CrashReport.h"
#include "platform/KeError.h"
#include "vantor/Kernel.h"

#include <cerrno>
#include <memory>
#include <new>
#include <pthread.h>
#include <unistd.h>

// Returned by KeThread; it holds the pthread id until KeWaitThread joins the thread and deletes
// the handle.
struct KeThreadHandle {
    pthread_t thread {};
};

namespace {

// Copied to the heap and handed to the new thread, which frees it through RunThread's unique_ptr.
struct ThreadStart {
    KeThreadFn fn;
    void* arg;
};

void* RunThread(void* param)
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(param));
    // So that a stack overflow in this thread still gets its crash report.
    CrashAltStack altStack;
    start->fn(start->arg);
    return nullptr;
}

} // namespace

// The kernel's thread id, not the pthread_t.
uint64_t KeThreadId() { return static_cast<uint64_t>(gettid()); }

KeThreadHandle* KeThread(KeThreadFn fn, void* arg)
{
    auto handle = std::unique_ptr<KeThreadHandle>(new (std::nothrow) KeThreadHandle);
    auto start = std::unique_ptr<ThreadStart>(new (std::nothrow) ThreadStart { fn, arg });
    // A null fn is reported ahead of a failed allocation.
    if (fn == nullptr || handle == nullptr || start == nullptr) {
        KeSetError(fn == nullptr ? KeErr::InvalidParameter : KeErr::NotEnoughMemory);
        return nullptr;
    }
    int error = pthread_create(&handle->thread, nullptr, RunThread, start.get());
    // On success this also resets the thread's error code to 0.
    KeSetErrno(error);
    if (error != 0)
        return nullptr;
    // Released only after pthread_create succeeded: on failure the unique_ptr frees start, since
    // no thread will.
    [[maybe_unused]] ThreadStart* ownedByThread = start.release();
    return handle.release();
}

int KeWaitThread(KeThreadHandle* thread)
{
    if (thread == nullptr) {
        KeSetError(KeErr::InvalidHandle);
        return -1;
    }
    // The handle is deleted whether or not the join succeeds, so each handle can be waited on
    // once.
    std::unique_ptr<KeThreadHandle> handle(thread);
    int error = pthread_join(handle->thread, nullptr);
    KeSetErrno(error);
    return error == 0 ? 0 : -1;
}
