// Kernel services: threads, locks, events, libraries, sleeping, the bell,
// running commands and the crash report.
//
// Every operation may be called from any thread. Failures are reported
// through the result and the calling thread's error code.
#pragma once

#include "vantor/Export.h"

#include <cstdint>

struct KeCS; // a recursive critical section
struct KeThreadHandle;
typedef uint32_t (*KeThreadFn)(void* arg);

// Handles that are -1 on failure are pointer-sized integers.
typedef intptr_t KeHandle;
inline constexpr KeHandle KeInvalid = -1;

VEXTERN_C
{
    VEXPORT int KeSleep(uint32_t ms);

    VEXPORT KeCS* KeInitCS();
    VEXPORT int KeEnterCS(KeCS * cs);
    VEXPORT int KeLeaveCS(KeCS * cs);
    VEXPORT int KeFreeCS(KeCS * cs);

    // Auto-reset, unsignalled at creation.
    VEXPORT KeHandle KeCreateEvent();
    VEXPORT int KeSetEvent(KeHandle event);
    VEXPORT int KeResetEvent(KeHandle event);
    VEXPORT int KeWaitEvent(KeHandle event);
    VEXPORT int KeFreeEvent(KeHandle event);

    // A missing file leaves error 2 (3 when its directory is missing), an
    // unreadable one 5, and a file that exists but cannot be loaded as a library
    // (not one, another architecture, a missing dependency or symbol) 11.
    VEXPORT KeHandle KeLoadDll(const char* path);
    VEXPORT int KeFreeDll(KeHandle lib);
    VEXPORT void* KeGetFn(KeHandle lib, const char* name);

    // The kernel's thread number: different for every thread alive at the same
    // time, and what the crash report prints.
    VEXPORT uint64_t KeThreadId();
    VEXPORT KeThreadHandle* KeThread(KeThreadFn fn, void* arg);
    VEXPORT int KeWaitThread(KeThreadHandle * thread);

    // Rings the bell through the hook given to KeSetBellHook and then waits `ms`;
    // -1 when there is no hook or it failed. The frequency cannot be chosen.
    VEXPORT int KeSound(uint32_t frequency, uint32_t ms);
    // Runs a command line through /bin/sh in the foreground and returns its exit
    // status (128 + the signal number for a command killed by a signal). When the
    // first word (a double-quoted one may hold blanks) names an existing regular
    // file without the owner's execute bit, the file is handed to xdg-open
    // instead, detached, and the result is 0. -1 for a quote that is never closed
    // (nothing runs) or when no shell could be started.
    VEXPORT int KeExec(const char* commandLine);
    // Runs a program with an argument vector (argv[0] is looked up in PATH when
    // it has no "/"; the vector ends with null), in the foreground on the same
    // terminal, and returns its exit status as KeExec does; -1 when it could not
    // be started (error 2 not found, 5 not permitted, 11 not a program).
    //
    // Both run the program on a pseudo-terminal of its own when the console's
    // capture is on (ConSetCapture), standard input and output are a terminal
    // and the console does not hold it: the terminal is handed over in raw mode,
    // keys and resizes are passed on, and what the program prints is shown and
    // kept as the picture behind the desktop. Ctrl+C reaches only the program;
    // Ctrl+Z does not stop it (it is continued at once).
    VEXPORT int KeRun(const char* const argv[]);
    VEXPORT int KeSetExceptionFilter();

    // The calling thread's error code, set by every operation: 0 after a
    // success, else what went wrong (2 no such file, 3 no such directory, 5
    // no permission, 19 read-only file system, 31 input/output error, 80 the
    // file exists, 112 the disk is full, 123 a bad name, ...).
    VEXPORT int KeGetError();
}
