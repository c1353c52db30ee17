// The kernel services only the core itself calls: the tick counter and the
// hooks of the bell and the crash report.
#pragma once

#include "vantor/Kernel.h"

// True when the desktop's opener (xdg-open), which KeExec hands documents
// to, is found in PATH.
bool KeHasOpener();
// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t KeGetTicks();
// The function KeSound rings the bell with (0 on success); null removes it.
void KeSetBellHook(int (*bell)());
// Adds a function the crash report calls before it prints, to give the
// terminal back. It runs inside a signal handler: async-signal-safe code only.
// Up to four hooks; adding one twice keeps one.
void KeSetCrashHook(void (*hook)());
