// The per-thread error code.
//
// Every wrapped platform call sets it: 0 on success, else one of the
// numbers below (the Win32 system error numbers the rest of the system
// compares with), or -2 when the cause is not one of them.
#pragma once

#include "vantor/Kernel.h"

namespace KeErr {
inline constexpr int NoInfo = -2;
inline constexpr int Success = 0;
inline constexpr int InvalidFunction = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int NotSameDevice = 17;
inline constexpr int NoMoreFiles = 18;
inline constexpr int WriteProtected = 19;
inline constexpr int GeneralFailure = 31;
inline constexpr int FileExists = 80;
inline constexpr int InvalidParameter = 87;
inline constexpr int DiskFull = 112;
inline constexpr int NotImplemented = 120;
inline constexpr int InvalidName = 123;
inline constexpr int DirNotEmpty = 145;
inline constexpr int Busy = 170;
inline constexpr int AlreadyExists = 183;
} // namespace KeErr

// KeGetError (vantor/Kernel.h) reads the calling thread's error code; a new
// thread reads 0.
// Sets the calling thread's error code; returns 0.
int KeSetError(int code);

// Translates an errno value into the table above. `isDirectory` picks 183
// over 80 for EEXIST; `parentMissing` picks 3 over 2 for ENOENT.
int KeErrorFromErrno(int err, bool isDirectory = false, bool parentMissing = false);
// Sets the calling thread's error code from errno (0 when `err` is 0).
int KeSetErrno(int err);
