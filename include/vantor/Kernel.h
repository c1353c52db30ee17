// Kernel services: threads, locks, events, libraries, sleeping, the bell,
// running commands and the crash report.
//
// Every operation may be called from any thread. Failures are reported
// through the result and the calling thread's error code.
#pragma once

#include <cstdint>

#include "vantor/Export.h"

struct KeCS;     // a recursive critical section
struct KeThreadHandle;
typedef uint32_t (*KeThreadFn)(void* arg);

// Handles that the Parts give as "-1 on failure" are pointer-sized integers.
typedef intptr_t KeHandle;
inline constexpr KeHandle KeInvalid = -1;

VEXTERN_C {
VEXPORT int KeSleep(uint32_t ms);

VEXPORT KeCS* KeInitCS();
VEXPORT int KeEnterCS(KeCS* cs);
VEXPORT int KeLeaveCS(KeCS* cs);
VEXPORT int KeFreeCS(KeCS* cs);

// Auto-reset, unsignalled at creation.
VEXPORT KeHandle KeCreateEvent();
VEXPORT int KeSetEvent(KeHandle event);
VEXPORT int KeResetEvent(KeHandle event);
VEXPORT int KeWaitEvent(KeHandle event);
VEXPORT int KeFreeEvent(KeHandle event);

VEXPORT KeHandle KeLoadDll(const char* path);
VEXPORT int KeFreeDll(KeHandle lib);
VEXPORT void* KeGetFn(KeHandle lib, const char* name);

VEXPORT uint64_t KeThreadId();
VEXPORT KeThreadHandle* KeThread(KeThreadFn fn, void* arg);
VEXPORT int KeWaitThread(KeThreadHandle* thread);

VEXPORT int KeSound(uint32_t frequency, uint32_t ms);
VEXPORT int KeExec(const char* commandLine);
VEXPORT int KeSetExceptionFilter();
}

// Milliseconds since an arbitrary start, wrapping at 2^32 (inside vcore only).
uint32_t KeGetTicks();
