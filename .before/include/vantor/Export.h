// Symbol visibility for libvcore.so and the plug-ins.
//
// Everything is built with hidden visibility; VEXPORT marks the host API,
// VMain and the plug-in entry points, the only names other binaries bind to.
#pragma once

#define VEXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
#define VEXTERN_C extern "C"
#else
#define VEXTERN_C
#endif
