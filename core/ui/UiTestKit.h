// Test helpers for the window framework: a recording console that stands
// in for the terminal, a scripted key source, and a window that paints a
// letter and logs what happens to it.
#pragma once

#include "platform/Text.h"
#include "ui/ConsolePort.h"
#include "vantor/VDesktop.h"
#include "vantor/VWnd.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace uitest {

struct WriteCall {
    int x;
    int y;
    int count;
};

// A terminal in memory: writes land in a grid of cells, every call is
// recorded, and keys come from a script.
class RecordingConsole final : public ConsolePort {
public:
    RecordingConsole(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_saved(static_cast<size_t>(width) * height)
        , m_terminal(m_saved.size(), Cell { U'?', 0, 0, 0 })
        , m_previous(&Console())
    {
        SetConsolePort(this);
    }
    ~RecordingConsole() override { SetConsolePort(m_previous); }

    int Init(int16_t* width, int16_t* height) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++inits;
        if (failInit)
            return -1;
        m_started = true;
        // Like the terminal's console, a console just taken shows the
        // saved screen.
        m_terminal = m_saved;
        *width = static_cast<int16_t>(m_width);
        *height = static_cast<int16_t>(m_height);
        return 0;
    }
    int Done() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++dones;
        m_started = false;
        return 0;
    }
    const Cell* SavedScreen() override { return m_saved.data(); }
    int Input(KeyEvent* event) override
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (!m_started)
            return -1;
        if (m_keys.empty()) {
            if (idleLeft-- <= 0)
                return -1;
            return 1;
        }
        *event = m_keys.front();
        m_keys.pop_front();
        return 0;
    }
    // Sleeps briefly (tests must not stall; -1 waits for input without end)
    // and runs the idle script.
    int Wait(int timeoutMs) override
    {
        waits.push_back(timeoutMs);
        if (onWait)
            onWait();
        std::unique_lock<std::mutex> guard(m_mutex);
        int sleep = timeoutMs < 0 ? 2 : std::min(timeoutMs, 2);
        m_wake.wait_for(
            guard, std::chrono::milliseconds(sleep), [this] { return m_woken || !m_keys.empty(); });
        m_woken = false;
        return 1;
    }
    void Wake() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++wakes;
        m_woken = true;
        m_wake.notify_all();
    }
    int CheckResize(int16_t* width, int16_t* height) override
    {
        if (!m_resized)
            return 0;
        m_resized = false;
        *width = static_cast<int16_t>(m_width);
        *height = static_cast<int16_t>(m_height);
        return 1;
    }
    int GetSize(int16_t* width, int16_t* height) override
    {
        *width = static_cast<int16_t>(m_width);
        *height = static_cast<int16_t>(m_height);
        return 0;
    }
    int Write(int x, int y, const Cell* cells, int count) override
    {
        writes.push_back({ x, y, count });
        size_t at = static_cast<size_t>(y) * m_width + x;
        for (int i = 0; i < count && at + i < m_terminal.size(); ++i)
            m_terminal[at + i] = cells[i];
        return 0;
    }
    int Flush() override
    {
        ++flushes;
        return 0;
    }
    int SetCursorPos(int x, int y) override
    {
        cursorX = x;
        cursorY = y;
        ++cursorCalls;
        return 0;
    }
    int SetCursorSize(int percent) override
    {
        cursorSize = percent;
        ++cursorCalls;
        return 0;
    }
    int SetTitle(const char* text) override
    {
        title = text;
        return 0;
    }

    void Key(uint32_t value, char32_t ch = 0)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_keys.push_back(KeyEvent { value, ch });
        m_wake.notify_all();
    }
    // The terminal changes its size; the loop hears of it at its next pass.
    void ResizeTo(int width, int height)
    {
        m_width = width;
        m_height = height;
        m_saved.assign(static_cast<size_t>(width) * height, Cell {});
        m_terminal.assign(m_saved.size(), Cell { U'?', 0, 0, 0 });
        m_resized = true;
    }
    void SetSaved(char32_t ch, uint8_t attr)
    {
        m_saved.assign(m_saved.size(), Cell { ch, attr, 0, 0 });
    }
    void ClearLog()
    {
        writes.clear();
        flushes = 0;
        cursorCalls = 0;
    }
    int CellsWritten() const
    {
        int total = 0;
        for (const WriteCall& call : writes)
            total += call.count;
        return total;
    }
    const Cell& At(int x, int y) const { return m_terminal[static_cast<size_t>(y) * m_width + x]; }

    // The terminal's picture, one line per row.
    std::string Text() const
    {
        std::string out;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const Cell& cell = At(x, y);
                if (cell.wide == 2)
                    continue;
                char utf8[4];
                out.append(utf8, Text::Encode(cell.ch, utf8));
            }
            out += '\n';
        }
        return out;
    }
    // The attributes, two hex digits per cell, one line per row.
    std::string Attrs() const
    {
        static const char kHex[] = "0123456789abcdef";
        std::string out;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (x > 0)
                    out += ' ';
                out += kHex[At(x, y).attr >> 4];
                out += kHex[At(x, y).attr & 15];
            }
            out += '\n';
        }
        return out;
    }

    std::vector<WriteCall> writes;
    std::vector<int> waits;
    int flushes = 0;
    std::atomic<int> wakes { 0 };
    int cursorCalls = 0;
    int cursorX = -1;
    int cursorY = -1;
    int cursorSize = -1;
    int inits = 0;
    int dones = 0;
    bool failInit = false;
    // Idle passes left before the key source reports that it has ended.
    int idleLeft = 3;
    std::string title;
    std::function<void()> onWait;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
    bool m_started = false;
    bool m_resized = false;
    std::deque<KeyEvent> m_keys;
    int m_width;
    int m_height;
    std::vector<Cell> m_saved;
    std::vector<Cell> m_terminal;
    ConsolePort* m_previous;
};

// A key-down event with the key code and modifier bits given.
inline uint32_t KeyValue(uint8_t code, uint32_t mods = 0, uint8_t ch = 0)
{
    return KeyEvent::kDown | mods | (uint32_t(code) << 16) | (uint32_t(ch) << 24);
}

// A window that fills itself with one letter and logs its focus changes,
// keys and commands into a shared journal.
class TestWindow : public VWnd {
public:
    TestWindow(std::vector<std::string>* journal, char32_t fill = U'.', uint8_t attr = 0x07)
        : m_journal(journal)
        , m_fill(fill)
        , m_attr(attr)
    { }
    int Paint() override
    {
        ++paints;
        Fill(m_fill, m_attr);
        if (onPaint)
            onPaint(*this);
        return 0;
    }
    int SetFocus(int activate) override
    {
        Log(std::string(activate ? "+" : "-") + GetText());
        return VWnd::SetFocus(activate);
    }
    int OnKey(KeyEvent key) override
    {
        keys.push_back(key.value);
        if (onKey)
            onKey(key);
        return 0;
    }
    int OnCommand(int code) override
    {
        commands.push_back(code);
        return 0;
    }
    int Destroy() override
    {
        if (refuseDestroy)
            return 1;
        return VWnd::Destroy();
    }
    using VWnd::Fill;
    using VWnd::PlaceCursor;

    int paints = 0;
    bool refuseDestroy = false;
    std::vector<uint32_t> keys;
    std::vector<int> commands;
    std::function<void(TestWindow&)> onPaint;
    std::function<void(KeyEvent)> onKey;

private:
    void Log(const std::string& entry)
    {
        if (m_journal)
            m_journal->push_back(entry);
    }
    std::vector<std::string>* m_journal;
    char32_t m_fill;
    uint8_t m_attr;
};

// Runs `body` as the desktop's start function; with `loop` the event loop
// then runs on the console's script, else the desktop ends at once.
// Returns what VDesktop::Create returned.
inline int StartDesktop(std::function<void()> body, bool loop, VDesktop::EndFn end)
{
    static std::function<void()> s_body;
    static bool s_loop;
    s_body = std::move(body);
    s_loop = loop;
    int result = VDesktop::Create([] { return s_body(), s_loop ? 0 : 1; }, end);
    s_body = nullptr;
    return result;
}

inline int RunDesktop(std::function<void()> body, VDesktop::EndFn end = nullptr)
{
    return StartDesktop(std::move(body), false, end);
}

inline int RunLoop(std::function<void()> body, VDesktop::EndFn end = nullptr)
{
    return StartDesktop(std::move(body), true, end);
}

} // namespace uitest
