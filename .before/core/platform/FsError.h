// Error codes of the file services: errno translated with what the file
// services know about the path, and the few codes they set themselves.
#pragma once

namespace FsErr {
inline constexpr int SharingViolation = 32;
inline constexpr int NotSupported = 50;
inline constexpr int BufferOverflow = 111;
} // namespace FsErr

// The error number for `err` met while working on `path`: a missing file
// whose directory is missing too is 3, a path through something that is not
// a directory 3, a directory where a file was expected 5, a busy program
// file 32, and for EEXIST 183 when `path` is a directory (not a link to
// one), else 80.
int FsErrorFromErrno(const char* path, int err);
// Sets the calling thread's error code from errno for `path`; returns -1.
int FsFail(const char* path, int err);
// Sets the calling thread's error code; returns -1.
int FsFailWith(int code);
// Sets the calling thread's error code to 0; returns 0.
int FsSucceed();
