// The narrow seam between the window framework and the console.
//
// The framework reaches the terminal only through the current ConsolePort:
// by default the real console, in unit tests a recording console with an
// off-screen screen, so the framework can be tested without a terminal.
#pragma once

#include "vantor/Console.h"
#include "vantor/KeyEvent.h"

#include <cstdint>

class ConsolePort {
public:
    virtual ~ConsolePort() = default;

    // The calls mirror the console's functions of the same names.
    virtual int Init(int16_t* width, int16_t* height) = 0;
    virtual int Done() = 0;
    virtual const Cell* SavedScreen() = 0;
    virtual int Input(KeyEvent* event) = 0;
    virtual int Wait(int timeoutMs) = 0;
    virtual void Wake() = 0;
    virtual int CheckResize(int16_t* width, int16_t* height) = 0;
    virtual int GetSize(int16_t* width, int16_t* height) = 0;
    virtual int Write(int x, int y, const Cell* cells, int count) = 0;
    virtual int Flush() = 0;
    virtual int SetCursorPos(int x, int y) = 0;
    virtual int SetCursorSize(int percent) = 0;
    virtual int SetTitle(const char* title) = 0;
};

// The port the framework uses now.
ConsolePort& Console();
// Replaces the port (tests); null returns to the real console.
void SetConsolePort(ConsolePort* port);
