// What the window framework costs on a real terminal: the CPU an idle
// desktop uses over ten seconds, and the bytes a full repaint and a
// one-cell change send to a terminal of 200 × 60.
//
// The desktop runs in a child process on a pseudo-terminal; the parent
// reads everything the child writes and types keys to it. The child's
// screen is a typical one: two framed panels full of lines, a command line
// and a key bar.
#include "ui/Desktop.h"
#include "vantor/VDesktop.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 60;
constexpr int kQuietMs = 300;
constexpr int kIdleSeconds = 10;

// Keys the child understands.
constexpr char kStartSaver = 's';
constexpr char kWake = 'x';
constexpr char kChangeCell = 'c';
constexpr char kQuit = 'q';

class Panel final : public VWnd {
public:
    int Paint() override
    {
        Fill(U' ', 0x1B);
        for (int y = 1; y < Height() - 1; ++y) {
            char line[64];
            int length = std::snprintf(
                line, sizeof line, "file%04d.txt %9d 12.03.24 10:%02d", y, y * 1237, y % 60);
            uint8_t attr = y % 3 == 0 ? 0x1E : 0x1B;
            for (int x = 0; x < length && x + 2 < Width() - 1; ++x)
                *CellAt(x + 2, y) = Cell { static_cast<char32_t>(line[x]), attr, 0, 0 };
        }
        DrawFrame(2, 0x1B, 0x30);
        return 0;
    }
};

class KeyBar final : public VWnd {
public:
    int Paint() override
    {
        static const char* const kLabels[] = { "Help", "Menu", "View", "Edit", "Copy", "Move",
            "MkDir", "Delete", "PullDn", "Quit", "Plugin", "Screen" };
        Fill(U' ', 0x30);
        int cell = Width() / 12;
        for (int key = 0; key < 12; ++key) {
            std::string text = std::to_string(key + 1) + kLabels[key];
            for (size_t i = 0; i < text.size() && key * cell + static_cast<int>(i) < Width(); ++i)
                *CellAt(key * cell + static_cast<int>(i), 0)
                    = Cell { static_cast<char32_t>(text[i]), i < 2 ? uint8_t(0x07) : uint8_t(0x30),
                          0, 0 };
        }
        return 0;
    }
};

// The command line; it has the focus and takes the benchmark's keys.
class Prompt final : public VWnd {
public:
    int Paint() override
    {
        Fill(U' ', 0x07);
        const char prompt[] = "/home/user/projects>";
        for (int x = 0; prompt[x] != '\0'; ++x)
            *CellAt(x, 0) = Cell { static_cast<char32_t>(prompt[x]), 0x07, 0, 0 };
        CellAt(sizeof prompt, 0)->ch = m_mark;
        PlaceCursor(sizeof prompt + 1, 0, 10);
        return 0;
    }
    int OnKey(KeyEvent key) override
    {
        if (key.ch == kStartSaver)
            VScreenSaver();
        else if (key.ch == kChangeCell)
            ToggleMark();
        else if (key.ch == kQuit)
            VDesktop::Quit(1);
        return 0;
    }

private:
    void ToggleMark()
    {
        m_mark = m_mark == U'a' ? U'b' : U'a';
        Redraw();
    }
    char32_t m_mark = U'a';
};

Panel g_left;
Panel g_right;
KeyBar g_keyBar;
Prompt g_prompt;

int BuildScreen()
{
    VRec screen;
    VDesktop::GetPos(&screen);
    int half = screen.w / 2;
    g_keyBar.Create("", VRec(-1, screen.h - 1, screen.w + 1, 1), nullptr, VWnd::kVisible, 0);
    g_prompt.Create("", VRec(0, screen.h - 2, screen.w, 1), nullptr, VWnd::kVisible, 0);
    g_left.Create("/home/user", VRec(0, 0, half, screen.h - 2), nullptr, VWnd::kVisible, 0);
    g_right.Create(
        "/usr/share/doc", VRec(half, 0, screen.w - half, screen.h - 2), nullptr, VWnd::kVisible, 0);
    g_prompt.SetFocus(1);
    return 0;
}

// A saver that draws nothing: stopping it repaints the whole screen.
ScreenSaverEntries BlankSaver()
{
    ScreenSaverEntries saver;
    saver.step = [] { return 0; };
    return saver;
}

[[noreturn]] void RunChild()
{
    setenv("TERM", "xterm-256color", 1);
    desktop::Hooks().keyBar = &g_keyBar;
    desktop::Hooks().findSaver = &BlankSaver;
    _exit(VDesktop::Create(&BuildScreen, nullptr) == 0 ? 0 : 1);
}

// The desktop in a child process on a pseudo-terminal of 200 × 60.
class ChildDesktop {
public:
    ChildDesktop()
    {
        winsize size {};
        size.ws_col = kWidth;
        size.ws_row = kHeight;
        m_pid = forkpty(&m_master, nullptr, nullptr, &size);
        if (m_pid == 0)
            RunChild();
    }
    ~ChildDesktop()
    {
        if (m_pid > 0) {
            Type(kQuit);
            Drain();
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
        if (m_master >= 0)
            close(m_master);
    }
    ChildDesktop(const ChildDesktop&) = delete;
    ChildDesktop& operator=(const ChildDesktop&) = delete;

    bool Started() const { return m_pid > 0; }

    void Type(char key) { (void)!write(m_master, &key, 1); }

    // Reads what the child writes until it has been quiet for a while;
    // returns the number of bytes.
    long Drain()
    {
        long total = 0;
        char buffer[65536];
        pollfd fd { m_master, POLLIN, 0 };
        while (poll(&fd, 1, kQuietMs) > 0) {
            long n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            total += n;
        }
        return total;
    }

    // CPU time the child has used, in milliseconds.
    double CpuMs() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        // After the name: state is field 3; utime and stime are 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i >= 14)
                ticks += std::stol(field);
        }
        return ticks * 1000.0 / sysconf(_SC_CLK_TCK);
    }

    // How often the child went to sleep and was woken.
    long Wakeups() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
        }
        return 0;
    }

private:
    pid_t m_pid = -1;
    int m_master = -1;
};

void IdleDesktopCpu(benchmark::State& state)
{
    for (auto _ : state) {
        ChildDesktop child;
        if (!child.Started()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        child.Drain();
        double cpuBefore = child.CpuMs();
        long wakeupsBefore = child.Wakeups();
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        state.counters["cpu_ms_per_10s"] = child.CpuMs() - cpuBefore;
        state.counters["wakeups_per_10s"] = static_cast<double>(child.Wakeups() - wakeupsBefore);
        state.counters["bytes_while_idle"] = static_cast<double>(child.Drain());
    }
}
BENCHMARK(IdleDesktopCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void RepaintBytes(benchmark::State& state)
{
    for (auto _ : state) {
        ChildDesktop child;
        if (!child.Started()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        state.counters["start_bytes"] = static_cast<double>(child.Drain());
        child.Type(kStartSaver);
        child.Drain();
        child.Type(kWake);
        state.counters["full_repaint_bytes"] = static_cast<double>(child.Drain());
        child.Type(kChangeCell);
        state.counters["one_cell_bytes"] = static_cast<double>(child.Drain());
    }
}
BENCHMARK(RepaintBytes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
