// The console operations only the core itself calls: taking and giving back
// the terminal, the picture behind the desktop, the frame loop and signals.
#pragma once

#include "vantor/Console.h"

// Takes the terminal: raw input, alternate screen, cleared. The terminal
// decides the size: the requested values are ignored and replaced by the
// actual ones. -1 when already taken or standard input or output is not a
// terminal (then nothing was changed).
int ConInit(int16_t* width, int16_t* height);
// Gives the terminal back exactly as it was: keyboard modes off, main
// screen, cursor shown with its own shape, title and terminal modes restored.
int ConDone();
// The picture behind the desktop, width x height cells of the current size;
// null when not taken. With the capture on (see ConSetCapture) it is what
// child programs and ConUserPrint left on the terminal, else the picture
// ConSetSavedScreen gave; blank at first either way.
const Cell* ConGetSavedScreen();
// Replaces the picture behind the desktop for when the capture is off; it
// is cut or padded with blanks to the terminal's size. Kept between ConDone
// and ConInit.
void ConSetSavedScreen(const Cell* cells, int width, int height);
// Switches the capture on (the default) or off. On, the commands that
// KeExec and KeRun run get a pseudo-terminal whose output goes to the
// terminal and is kept as the picture behind the desktop; off, they run on
// the terminal itself and the picture stays as ConSetSavedScreen left it.
void ConSetCapture(int on);
int ConGetCapture();
// Prints `length` bytes of text for the user while the console does not
// hold the terminal (before ConInit, or between ConDone and ConInit): on the
// terminal, and with the capture on in the picture as well. While the
// console holds the terminal, the text goes to the picture only. Control
// characters but "\n" are shown as visible marks, never sent as themselves.
// 0, or -1 for null text or a failed write.
int ConUserPrint(const char* text, size_t length);

// Shows the terminal's main screen (on), where commands run without the
// capture printed, instead of the desktop's alternate screen; what is drawn
// meanwhile is not shown. Back (off), the alternate screen is blank and
// everything must be drawn anew. -1 when not taken, already so, or the
// terminal has no alternate screen.
int ConShowMainScreen(int on);
int ConMainScreenShown();

// Sends what ConWrite and the cursor calls queued to the terminal in one
// write. The framework calls it once per frame.
int ConFlush();
// Waits up to `timeoutMs` (-1: no limit) for input, a terminal resize or a
// ConWake; 1 when one of them came (or a key waiting for the rest of its
// sequence is due), 0 on time-out, -1 when not taken.
int ConWait(int timeoutMs);
// Ends a ConWait early; callable from any thread.
void ConWake();
// 1 and the new size when the terminal was resized since the last call, or
// was taken back after a stop (then everything must be drawn anew).
int ConCheckResize(int16_t* width, int16_t* height);
// Sends text to the terminal's clipboard (OSC 52) with the next ConFlush;
// -1 when not taken or the terminal has no clipboard for us.
int ConSetClipboard(const char* text, size_t length);
// Rings the terminal bell (with the next ConFlush).
int ConBell();
// Gives the terminal back (cooked mode, main screen, cursor shown) from a
// signal handler: async-signal-safe, and harmless when not taken.
void ConEmergencyRestore();
