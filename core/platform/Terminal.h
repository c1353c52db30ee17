// The terminal on standard input and output: raw mode, the signal handlers
// that give it back, the wake-up pipe, whole writes and non-blocking reads.
//
// There is one per process. What a signal handler needs (the saved terminal
// modes and the bytes that give the screen back) sits in static storage, so
// that EmergencyRestore stays async-signal-safe.
#pragma once

#include <cstddef>
#include <string_view>

namespace Terminal {

// The longest restore string kept for the signal handlers.
inline constexpr size_t kMaxRestore = 1024;

// True when standard input and standard output are both terminals.
bool Available();
// Saves the terminal modes, sets raw mode (no echo, no line editing, no
// signals from Ctrl+C, Ctrl+Z or Ctrl+\, no flow control) and installs the
// signal handlers. False, with nothing changed, when the modes cannot be
// read or set.
//
// The handlers: SIGINT and SIGQUIT give the terminal back and end the
// process. SIGHUP and SIGTERM only record the request (CloseSignal) and
// wake the waiting loop, so that the program can close in order; a second
// one ends it at once. SIGTSTP gives the terminal back and stops; after
// SIGCONT the terminal is taken again (the retake bytes, raw mode) and
// TakeContinued tells the console to draw everything anew.
bool Take();
// Writes the restore bytes, puts the saved modes back and removes the
// signal handlers; harmless when not taken.
void Release();
// The bytes that give the screen back, written by Release and
// EmergencyRestore and before a stop.
void SetRestore(std::string_view bytes);
// The bytes that set the screen up again after a stop.
void SetRetake(std::string_view bytes);
// Release for a signal handler: the restore bytes and the saved modes, with
// async-signal-safe calls only. Harmless when not taken.
void EmergencyRestore();

// Writes all of `bytes` to standard output; false on failure.
bool Write(std::string_view bytes);
// Reads what waits on standard input without blocking: the number of
// bytes, 0 when nothing waits, -1 at the end of input or on failure.
long Read(char* buffer, size_t size);
// Waits up to `timeoutMs` (-1: no limit) for input, a wake-up or a signal;
// true when one of them came.
bool Wait(int timeoutMs);
// Ends a Wait early; callable from any thread and from signal handlers.
void Wake();
// The wake-up pipe's reading end, for loops that poll more than Wait does
// (-1 before the first Take); DrainWake empties it.
int WakeFd();
void DrainWake();
// True between Take and Release.
bool Taken();
// True once after each resize of the terminal (and after a stop).
bool TakeResize();
// True once after the terminal was taken back after a stop.
bool TakeContinued();
// The SIGHUP or SIGTERM that asked the program to close; 0 when none came.
int CloseSignal();
// The character the terminal's erase key sends (stty erase); DEL when the
// terminal does not tell.
unsigned char EraseByte();
// The terminal's size in cells (80 x 25 when it does not tell).
void Size(int* width, int* height);

} // namespace Terminal
