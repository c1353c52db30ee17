/*
 * Plays the credits screen in a window over the whole desktop. ShowCredits centres each page's
 * lines, lets them condense out of thinning noise, holds them, then wipes each row with a coloured
 * streak. FadeIn changes only characters while Wipe also sets attributes, so the Clear before each
 * page brings every cell back to green. Leaving ShowCredits by either path destroys the window.
 */
#include "app/Credits.h"

#include "app/CreditsPages.h"
#include "platform/Text.h"
#include "ui/ConsolePort.h"
#include "vantor/Kernel.h"
#include "vantor/Util.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// clang-format off
constexpr uint8_t kGreen = 2, kBrightGreen = 10, kGrey = 7, kWhite = 15;
// clang-format on
// A NUL shows as a blank but holds its cell, so the text stays hidden there.
constexpr char kNoise[16]
    = { '0', '1', '2', '3', '6', 'g', '\'', '7', 'X', '8', '9', '#', '$', '@', '\0', '\0' };
// With percent = 50 - 2 * frame, frames 0 to 25 scatter noise at 50% down to 0%, so the last frame
// shows the page alone.
constexpr int kFadeFrames = 26;
constexpr uint32_t kFrameMs = 33;
constexpr uint32_t kHoldMs = 2000;
constexpr uint32_t kAfterPageMs = 1000;
constexpr uint32_t kWipeStepMs = 15;
constexpr int kStreak = 10;

// 0 to n inclusive.
int Random(int n) { return static_cast<int>(static_cast<long>(n) * VRand() / 32767); }

// The credits window: the whole desktop, above everything, painted only by
// ShowCredits.
class CreditsWindow {
public:
    CreditsWindow()
    {
        VRec desk;
        VDesktop::GetPos(&desk);
        m_width = desk.w;
        m_height = desk.h;
        m_window.Create("", desk, nullptr, VWnd::kOnTop | VWnd::kNoSwitch, 0);
    }
    ~CreditsWindow() { m_window.Destroy(); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Show() { m_window.SetFocus(1); }
    void Redraw() { m_window.Redraw(); }

    // Goes through Put, so attributes return to green as well; BlankRow and PutChar leave
    // attributes alone.
    void Clear()
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                Put(x, y, U' ', kGreen);
        }
    }

    // Cells outside the window are not written.
    void Put(int x, int y, char32_t ch, uint8_t attr)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        Cell* cell = m_window.CellAt(x, y);
        cell->ch = ch;
        cell->attr = attr;
        cell->wide = 0;
    }
    // Changes only the character, so fade-in text and noise take the attribute that Clear gave the
    // cell.
    void PutChar(int x, int y, char32_t ch)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_window.CellAt(x, y)->ch = ch;
    }
    bool IsBlank(int x, int y)
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_window.CellAt(x, y)->ch == U' ';
    }
    void BlankRow(int y)
    {
        for (int x = 0; x < m_width; ++x)
            PutChar(x, y, U' ');
    }

private:
    VWnd m_window;
    int m_width = 0;
    int m_height = 0;
};

// NUL stays NUL so noise can hold a blank-looking cell; every other byte maps through code page
// 437.
char32_t Glyph(char byte) { return byte == '\0' ? U'\0' : Text::Cp437(static_cast<uint8_t>(byte)); }

char32_t RandomNoise() { return Glyph(kNoise[Random(15)]); }

// True when a key was pressed; the key is used up.
bool KeyPressed()
{
    KeyEvent event;
    return Console().Input(&event) == 0;
}

// A page without LF gives one line; a final LF would give an empty last line, and an empty page
// gives one empty line.
std::vector<std::string_view> Lines(std::string_view page)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        size_t end = page.find('\n', start);
        lines.push_back(page.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

void FadeIn(CreditsWindow& window, const std::vector<std::string_view>& lines, int top)
{
    int w = window.Width();
    int h = window.Height();
    // Each frame blanks every character, scatters fresh noise, then writes a page letter only on
    // cells still holding a space, so the text shows through more as the noise thins.
    for (int frame = 0; frame < kFadeFrames; ++frame) {
        int percent = 50 - 2 * frame;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                window.PutChar(x, y, U' ');
        // Positions may repeat, so fewer cells than the count may be covered.
        for (int n = CreditsNoiseCount(w, h, percent); n > 0; --n)
            window.PutChar(Random(w - 1), Random(h - 1), RandomNoise());
        for (size_t k = 0; k < lines.size(); ++k) {
            int column = CreditsColumn(w, static_cast<int>(lines[k].size()));
            int row = top + static_cast<int>(k);
            for (size_t i = 0; i < lines[k].size(); ++i) {
                int x = column + static_cast<int>(i);
                if (window.IsBlank(x, row))
                    window.PutChar(x, row, Glyph(lines[k][i]));
            }
        }
        window.Redraw();
        KeSleep(kFrameMs);
    }
}

// A streak of noise runs over the row from left to right, white at its
// head, leaving blanks behind.
void Wipe(CreditsWindow& window, int row, int column, int length)
{
    static constexpr uint8_t kTail[kStreak] = { kGreen, kGreen, kGreen, kGreen, kBrightGreen,
        kBrightGreen, kGrey, kGrey, kWhite, kWhite };
    int w = window.Width();
    int end = column + length;
    // Example: width 80, column 32 and length 16 give end 48, start 17 and bound 51, so the
    // streak's head at s + 10 passes the line's end; near the right edge bound is w - 11 instead.
    int start = std::max(column - 15, 0);
    int bound = end + 15 < w ? end + 3 : w - 11;
    for (int s = start; s < bound; ++s) {
        window.Put(s, row, U' ', kGreen);
        for (int i = 0; i < kStreak; ++i)
            window.Put(s + 1 + i, row, RandomNoise(), kTail[i]);
        window.Redraw();
        // Sleeps on one step in three: the 34 steps in the example above sleep 11 times.
        if (s % 3 == 0)
            KeSleep(kWipeStepMs);
    }
    // Clears the characters the last streak left; their tail attributes stay until the next Clear.
    window.BlankRow(row);
    window.Redraw();
}

} // namespace

// Integer halves: 25 rows and 5 lines give 12 - 2 = 10, putting the middle line on row 12.
int CreditsTopRow(int height, int lines) { return height / 2 - lines / 2; }

int CreditsColumn(int width, int length) { return width / 2 - length / 2; }

int CreditsNoiseCount(int width, int height, int percent) { return width * height * percent / 100; }

void ShowCredits()
{
    CreditsWindow window;
    window.Clear();
    window.Show();
    KeSleep(kAfterPageMs);
    for (const std::string& page : CreditsPages()) {
        window.Clear();
        // A key read here or after the fade-in ends the screen; the return destroys the window.
        if (KeyPressed())
            return;
        std::vector<std::string_view> lines = Lines(page);
        int top = CreditsTopRow(window.Height(), static_cast<int>(lines.size()));
        FadeIn(window, lines, top);
        if (KeyPressed())
            return;
        KeSleep(kHoldMs);
        for (size_t k = 0; k < lines.size(); ++k) {
            int length = static_cast<int>(lines[k].size());
            Wipe(window, top + static_cast<int>(k), CreditsColumn(window.Width(), length), length);
        }
        window.Redraw();
        KeSleep(kAfterPageMs);
    }
}
