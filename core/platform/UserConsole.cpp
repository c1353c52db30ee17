// The user console: one user screen per process, the capture switch, and
// the console functions that print on the user screen.
#include "platform/UserConsole.h"

#include "platform/ChildTerminal.h"
#include "platform/ConsoleCore.h"
#include "platform/Terminal.h"
#include "platform/Text.h"
#include "platform/UserScreen.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex; // the screen and g_painted
std::mutex g_runMutex; // one program at a time on the terminal
std::atomic<bool> g_capture { true };
std::unique_ptr<UserScreen> g_screen;
// The terminal's main screen shows the user screen. Before the console
// ever held the terminal nobody has seen the user screen, so the terminal
// is left as the user had it.
bool g_painted = true;

// The user screen at a size, made when first needed. Under g_mutex.
UserScreen& Screen(int width, int height)
{
    if (!g_screen)
        g_screen = std::make_unique<UserScreen>(width, height);
    else if (g_screen->Width() != width || g_screen->Height() != height)
        g_screen->Resize(width, height);
    return *g_screen;
}

// The terminal may have been resized while nobody held it.
UserScreen& ScreenAtTerminalSize()
{
    int width = 0;
    int height = 0;
    Terminal::Size(&width, &height);
    return Screen(width, height);
}

// Shows the user screen on the terminal, once after the console held it.
void PaintOnce(UserScreen& screen)
{
    if (g_painted)
        return;
    Terminal::Write(screen.PaintBytes());
    g_painted = true;
}

// The terminal's output processing starts each new line at the left edge;
// the user screen gets the text as the terminal shows it.
std::string WithReturns(std::string_view text)
{
    std::string cooked;
    cooked.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            cooked += '\r';
        cooked += c;
    }
    return cooked;
}

class ScreenObserver final : public ChildTerminal::Observer {
public:
    void Output(std::string_view bytes) override
    {
        std::lock_guard lock(g_mutex);
        g_screen->Feed(bytes);
    }

    void Resized(int width, int height) override
    {
        std::lock_guard lock(g_mutex);
        Screen(width, height);
    }
};

} // namespace

namespace UserConsole {

bool Captures() { return g_capture && Terminal::Available() && !Terminal::Taken(); }

int Run(const char* path, const char* const argv[], int* error)
{
    std::lock_guard run(g_runMutex);
    {
        std::lock_guard lock(g_mutex);
        PaintOnce(ScreenAtTerminalSize());
    }
    ScreenObserver observer;
    int status = ChildTerminal(observer).Run(path, argv, error);
    std::lock_guard lock(g_mutex);
    g_screen->EndProgram();
    return status;
}

void Taken(int width, int height)
{
    std::lock_guard lock(g_mutex);
    bool fresh = !g_screen;
    UserScreen& screen = Screen(width, height);
    // Nothing printed yet: output starts on the bottom row and scrolls up,
    // as in a shell, so that the last lines stand right above the command
    // line when the panels are put away.
    if (fresh)
        screen.Feed("\x1b[" + std::to_string(screen.Height()) + ";1H");
    g_painted = false;
}

void Resize(int width, int height)
{
    std::lock_guard lock(g_mutex);
    Screen(width, height);
}

bool Picture(int width, int height, std::vector<Cell>* cells)
{
    if (!g_capture)
        return false;
    std::lock_guard lock(g_mutex);
    *cells = Screen(width, height).Picture(width, height);
    return true;
}

} // namespace UserConsole

int ConUserPrint(const char* text, size_t length)
{
    if (text == nullptr && length > 0)
        return -1;
    // The text may hold names: none of their bytes may act on the terminal.
    std::string visible;
    Text::AppendVisible(visible, std::string_view(text != nullptr ? text : "", length), true);
    std::string_view view = visible;
    bool shown = !Terminal::Taken();
    // What went through stdio before comes first.
    if (shown)
        std::fflush(stdout);
    std::lock_guard lock(g_mutex);
    if (g_capture) {
        UserScreen& screen = ScreenAtTerminalSize();
        if (shown)
            PaintOnce(screen);
        screen.Feed(WithReturns(view));
    }
    return !shown || Terminal::Write(view) ? 0 : -1;
}

void ConSetCapture(int on) { g_capture = on != 0; }

int ConGetCapture() { return g_capture ? 1 : 0; }
