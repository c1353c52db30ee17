// The Con* functions: one console per process.
#include "platform/Console.h"
#include "platform/ConsoleCore.h"
#include "platform/KeError.h"
#include "platform/Terminal.h"

namespace {

// A function-local static: built on the first Con* call and destroyed at process exit, when
// ~Console gives back a terminal still taken. Every Con* function shares this one object.
Console& TheConsole()
{
    static Console console;
    return console;
}

} // namespace

int ConInit(int16_t* width, int16_t* height)
{
    // These calls set the reported error to KeErr::NoInfo first; ConSetSavedScreen and the calls
    // from ConFlush on leave it as it was.
    KeSetError(KeErr::NoInfo);
    return TheConsole().Init(width, height);
}

int ConDone()
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().Done();
}

const Cell* ConGetSavedScreen()
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().SavedScreen();
}

void ConSetSavedScreen(const Cell* cells, int width, int height)
{
    TheConsole().SetSavedScreen(cells, width, height);
}

int ConInput(KeyEvent* event)
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().Input(event);
}

int ConWrite(int x, int y, const Cell* cells, int count)
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().Write(x, y, cells, count);
}

int ConSetCursorPos(int x, int y)
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().SetCursorPos(x, y);
}

int ConSetCursorSize(int percent)
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().SetCursorSize(percent);
}

int ConSetTitle(const char* title)
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().SetTitle(title);
}

int ConGetSize(int16_t* width, int16_t* height)
{
    KeSetError(KeErr::NoInfo);
    return TheConsole().GetSize(width, height);
}

int ConFlush() { return TheConsole().Flush(); }

int ConWait(int timeoutMs) { return TheConsole().Wait(timeoutMs); }

// Goes to Terminal without the console's lock. Console::Wait lets the lock go before it blocks in
// Terminal::Wait, so another thread can end that wait.
void ConWake() { Terminal::Wake(); }

int ConCheckResize(int16_t* width, int16_t* height)
{
    return TheConsole().CheckResize(width, height);
}

int ConSetClipboard(const char* text, size_t length)
{
    return TheConsole().SetClipboard(text, length);
}

int ConBell() { return TheConsole().Bell(); }

int ConShowMainScreen(int on) { return TheConsole().ShowMainScreen(on != 0); }

int ConMainScreenShown() { return TheConsole().MainScreenShown() ? 1 : 0; }

// Bypasses the Console object and its mutex, which a signal handler may not lock; Terminal writes
// the restore bytes that KeepSignalBytes handed it.
void ConEmergencyRestore() { Terminal::EmergencyRestore(); }
