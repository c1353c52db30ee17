// The real console behind the framework's seam.
#include "ui/ConsolePort.h"

#include "platform/ConsoleCore.h"

namespace {

// Each override forwards its arguments to the matching Con function and returns that function's
// result unchanged, so the real console adds no behaviour of its own.
class RealConsole final : public ConsolePort {
public:
    int Init(int16_t* width, int16_t* height) override { return ConInit(width, height); }
    int Done() override { return ConDone(); }
    const Cell* SavedScreen() override { return ConGetSavedScreen(); }
    int Input(KeyEvent* event) override { return ConInput(event); }
    int Wait(int timeoutMs) override { return ConWait(timeoutMs); }
    void Wake() override { ConWake(); }
    int CheckResize(int16_t* width, int16_t* height) override
    {
        return ConCheckResize(width, height);
    }
    int GetSize(int16_t* width, int16_t* height) override { return ConGetSize(width, height); }
    int Write(int x, int y, const Cell* cells, int count) override
    {
        return ConWrite(x, y, cells, count);
    }
    int Flush() override { return ConFlush(); }
    int SetCursorPos(int x, int y) override { return ConSetCursorPos(x, y); }
    int SetCursorSize(int percent) override { return ConSetCursorSize(percent); }
    int SetTitle(const char* title) override { return ConSetTitle(title); }
};

// One static real console serves as the default port, so Console() has a target before anything
// calls SetConsolePort.
RealConsole g_realConsole;
ConsolePort* g_port = &g_realConsole;

} // namespace

// Returns whichever port was set last, so callers must not keep the reference across a
// SetConsolePort call.
ConsolePort& Console() { return *g_port; }

// Passing null restores the real console; the port is not owned and must outlive its use.
void SetConsolePort(ConsolePort* port) { g_port = port ? port : &g_realConsole; }
