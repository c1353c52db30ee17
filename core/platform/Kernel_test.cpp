#include "kit/TempDir.h"
#include "platform/KeError.h"
#include "platform/KernelCore.h"
#include "vantor/Kernel.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

uint32_t ReadError(void* out)
{
    *static_cast<int*>(out) = KeGetError();
    return 0;
}

TEST(KernelThread, NewThreadReadsErrorZero)
{
    KeSetError(5);
    int seen = -1;
    KeThreadHandle* thread = KeThread(ReadError, &seen);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(KeWaitThread(thread), 0);
    EXPECT_EQ(seen, 0);
}

uint32_t StoreId(void* out)
{
    auto* ids = static_cast<uint64_t*>(out);
    ids[0] = KeThreadId();
    ids[1] = KeThreadId();
    return 0;
}

TEST(KernelThread, IdsAreStableAndDistinct)
{
    uint64_t ids[2] = {};
    KeThreadHandle* thread = KeThread(StoreId, ids);
    ASSERT_NE(thread, nullptr);
    uint64_t mine = KeThreadId();
    ASSERT_EQ(KeWaitThread(thread), 0);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], mine);
    EXPECT_EQ(KeThreadId(), mine);
}

uint32_t SetFlag(void* flag)
{
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return 0;
}

TEST(KernelThread, WaitOnAnEndedThreadReturnsAtOnce)
{
    std::atomic<bool> done { false };
    KeThreadHandle* thread = KeThread(SetFlag, &done);
    ASSERT_NE(thread, nullptr);
    while (!done.load())
        KeSleep(1);
    KeSleep(10);
    EXPECT_EQ(KeWaitThread(thread), 0);
    EXPECT_EQ(KeGetError(), 0);
}

TEST(KernelThread, BadArguments)
{
    EXPECT_EQ(KeThread(nullptr, nullptr), nullptr);
    EXPECT_EQ(KeWaitThread(nullptr), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidHandle);
}

struct Counting {
    KeCS* cs;
    long count = 0;
};

uint32_t CountUnderLock(void* param)
{
    auto* counting = static_cast<Counting*>(param);
    for (int i = 0; i < 100000; ++i) {
        KeEnterCS(counting->cs);
        KeEnterCS(counting->cs); // recursive, as the framework lock is taken
        counting->count = counting->count + 1;
        KeLeaveCS(counting->cs);
        KeLeaveCS(counting->cs);
    }
    return 0;
}

TEST(KernelLock, RecursiveForTheOwnerAndExclusiveBetweenThreads)
{
    Counting counting { KeInitCS() };
    ASSERT_NE(counting.cs, nullptr);
    KeThreadHandle* first = KeThread(CountUnderLock, &counting);
    KeThreadHandle* second = KeThread(CountUnderLock, &counting);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(KeWaitThread(first), 0);
    EXPECT_EQ(KeWaitThread(second), 0);
    EXPECT_EQ(counting.count, 200000);
    EXPECT_EQ(KeFreeCS(counting.cs), 0);
}

struct Waiter {
    KeHandle event;
    std::atomic<int> passed { 0 };
};

uint32_t WaitTwice(void* param)
{
    auto* waiter = static_cast<Waiter*>(param);
    for (int i = 0; i < 2; ++i) {
        KeWaitEvent(waiter->event);
        ++waiter->passed;
    }
    return 0;
}

TEST(KernelEvent, AutoResetLetsOneWaitThroughPerSignal)
{
    Waiter waiter;
    waiter.event = KeCreateEvent();
    ASSERT_NE(waiter.event, KeInvalid);
    EXPECT_EQ(KeGetError(), 0);
    // Two signals before anyone waits count as one.
    KeSetEvent(waiter.event);
    KeSetEvent(waiter.event);
    KeThreadHandle* thread = KeThread(WaitTwice, &waiter);
    ASSERT_NE(thread, nullptr);
    while (waiter.passed.load() < 1)
        KeSleep(1);
    KeSleep(50);
    EXPECT_EQ(waiter.passed.load(), 1);
    KeSetEvent(waiter.event);
    EXPECT_EQ(KeWaitThread(thread), 0);
    EXPECT_EQ(waiter.passed.load(), 2);
    EXPECT_EQ(KeFreeEvent(waiter.event), 0);
}

TEST(KernelEvent, ResetTakesTheSignalBack)
{
    Waiter waiter;
    waiter.event = KeCreateEvent();
    KeSetEvent(waiter.event);
    KeResetEvent(waiter.event);
    KeThreadHandle* thread = KeThread(WaitTwice, &waiter);
    KeSleep(50);
    EXPECT_EQ(waiter.passed.load(), 0);
    KeSetEvent(waiter.event);
    while (waiter.passed.load() < 1)
        KeSleep(1);
    KeSetEvent(waiter.event);
    EXPECT_EQ(KeWaitThread(thread), 0);
    KeFreeEvent(waiter.event);
    EXPECT_EQ(KeSetEvent(KeInvalid), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidHandle);
}

TEST(KernelLibrary, LoadsFindsAndFrees)
{
    KeHandle lib = KeLoadDll("libm.so.6");
    ASSERT_NE(lib, KeInvalid);
    EXPECT_EQ(KeGetError(), 0);
    EXPECT_NE(KeGetFn(lib, "cos"), nullptr);
    EXPECT_EQ(KeGetError(), 0);
    EXPECT_EQ(KeGetFn(lib, "no_such_function"), nullptr);
    EXPECT_EQ(KeGetError(), KeErr::NoInfo);
    EXPECT_EQ(KeFreeDll(lib), 0);
}

TEST(KernelLibrary, FailuresSetTheErrorCode)
{
    testkit::TempDir dir("kernel");
    std::ofstream(dir.Path() + "/text.so") << "not a library\n";
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        { dir.Path() + "/missing.so", KeErr::FileNotFound },
        { dir.Path() + "/no/such/dir/x.so", KeErr::PathNotFound },
        { dir.Path() + "/text.so", 11 },
        { "libno-such-library.so", KeErr::FileNotFound },
    };
    for (const auto& c : cases) {
        KeSetError(0);
        EXPECT_EQ(KeLoadDll(c.path.c_str()), KeInvalid) << c.path;
        EXPECT_EQ(KeGetError(), c.error) << c.path;
    }
    EXPECT_EQ(KeGetFn(KeInvalid, "cos"), nullptr);
    EXPECT_EQ(KeFreeDll(KeInvalid), -1);
}

int g_rings = 0;
int Ring()
{
    ++g_rings;
    return 0;
}
int BrokenBell() { return -1; }

TEST(KernelSound, RingsThroughTheHook)
{
    KeSetBellHook(nullptr);
    EXPECT_EQ(KeSound(800, 1), -1);
    KeSetBellHook(Ring);
    EXPECT_EQ(KeSound(800, 1), 0);
    EXPECT_EQ(g_rings, 1);
    EXPECT_EQ(KeGetError(), 0);
    KeSetBellHook(BrokenBell);
    EXPECT_EQ(KeSound(800, 1), -1);
    KeSetBellHook(nullptr);
}

TEST(KernelTicks, SleepLastsAtLeastItsTime)
{
    uint32_t before = KeGetTicks();
    KeSleep(20);
    EXPECT_GE(static_cast<uint32_t>(KeGetTicks() - before), 20u);
}

} // namespace
