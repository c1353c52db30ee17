#include "platform/ScreenEncoder.h"

#include "platform/Text.h"

#include <algorithm>
#include <utf8proc.h>

namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// The text-mode colours are in CGA order (blue is 1, red is 4); ANSI's
// order has red at 1 and blue at 4.
constexpr int kAnsiColour[8] = { 0, 4, 2, 6, 1, 5, 3, 7 };

void AppendUtf8(std::string& out, char32_t ch)
{
    utf8proc_uint8_t bytes[4];
    auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::string Csi(int a, char final) { return "\x1b[" + std::to_string(a) + final; }

std::string CursorPosition(int x, int y)
{
    if (x == 0)
        return y == 0 ? std::string("\x1b[H") : Csi(y + 1, 'H');
    return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

std::string Base64(std::string_view data)
{
    static constexpr char kDigits[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        size_t n = std::min<size_t>(3, data.size() - i);
        uint32_t group = 0;
        for (size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < n ? static_cast<unsigned char>(data[i + j]) : 0);
        for (size_t j = 0; j < 4; ++j)
            out += j <= n ? kDigits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return out;
}

// The title as UTF-8 text without control characters: a path can hold any
// byte, and an ESC or BEL in it would end the title and run as a command.
// Cut at a character's end.
std::string SafeTitle(std::string_view title)
{
    std::string out;
    Text::AppendVisible(out, title, false);
    if (out.size() > ScreenEncoder::kMaxTitle) {
        size_t cut = ScreenEncoder::kMaxTitle;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out;
}

} // namespace

ScreenEncoder::ScreenEncoder(const TerminalCaps& caps, int width, int height)
    : m_caps(caps)
    , m_width(width)
    , m_height(height)
{ }

void ScreenEncoder::Reset(int width, int height)
{
    m_width = width;
    m_height = height;
    m_x = m_y = m_attr = -1;
    m_wantX = std::min(m_wantX, width - 1);
    m_wantY = std::min(m_wantY, height - 1);
}

void ScreenEncoder::Write(int x, int y, const Cell* cells, int count)
{
    if (cells == nullptr || count <= 0 || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    long start = static_cast<long>(y) * m_width + x;
    long end = std::min(start + count, static_cast<long>(m_width) * m_height);
    bool afterWide = false;
    for (long i = start; i < end; ++i) {
        const Cell& cell = cells[i - start];
        int column = static_cast<int>(i % m_width);
        // The second half of a wide character was written with the first;
        // one without its first half is blanked.
        if (cell.wide == 2 && afterWide) {
            afterWide = false;
            continue;
        }
        MoveTo(column, static_cast<int>(i / m_width));
        SetAttr(cell.attr);
        Put(cell, column);
        afterWide = cell.wide == 1 && column + 1 < m_width;
    }
}

void ScreenEncoder::Put(const Cell& cell, int x)
{
    bool wide = cell.wide == 1 && x + 1 < m_width;
    char32_t ch = cell.wide == 2 || (cell.wide == 1 && !wide) ? U' ' : Text::Visible(cell.ch);
    int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
    // A zero-width character would not move the cursor: show a blank.
    if (width == 0) {
        ch = U' ';
        width = 1;
    }
    AppendUtf8(m_cells, ch);
    int advance = wide ? 2 : 1;
    m_x += advance;
    // Where the terminal's idea of the width differs, or the cursor stands
    // at the right margin, its column is not certain.
    if (width != advance || m_x >= m_width)
        m_x = -1;
}

// Moves the terminal's cursor to (x, y) the cheapest way.
void ScreenEncoder::MoveTo(int x, int y)
{
    if (m_x == x && m_y == y)
        return;
    std::string best = CursorPosition(x, y);
    std::string other;
    if (m_y == y && x == 0)
        other = "\r";
    else if (m_y == y && m_x >= 0)
        other = x > m_x ? Csi(x - m_x, 'C') : Csi(m_x - x, 'D');
    else if (m_y >= 0 && y == m_y + 1 && x == 0)
        other = "\r\n";
    if (!other.empty() && other.size() < best.size())
        best = other;
    m_cells += best;
    m_x = x;
    m_y = y;
}

void ScreenEncoder::SetAttr(uint8_t attr)
{
    if (m_attr == attr)
        return;
    int foreground = kAnsiColour[attr & 7] + (attr & 0x08 ? 90 : 30);
    int background = kAnsiColour[(attr >> 4) & 7] + (attr & 0x80 ? 100 : 40);
    // Some terminals (the Linux console) turn the bright colours into bold
    // and blink, which only a reset takes back.
    bool dimmed = m_attr >= 0
        && (((m_attr & 0x08) && !(attr & 0x08)) || ((m_attr & 0x80) && !(attr & 0x80)));
    std::string codes;
    if (m_attr < 0 || dimmed)
        codes = "0;" + std::to_string(foreground) + ";" + std::to_string(background);
    else if ((m_attr & 0x0F) == (attr & 0x0F))
        codes = std::to_string(background);
    else if ((m_attr & 0xF0) == (attr & 0xF0))
        codes = std::to_string(foreground);
    else
        codes = std::to_string(foreground) + ";" + std::to_string(background);
    m_cells += "\x1b[" + codes + "m";
    m_attr = attr;
}

void ScreenEncoder::SetCursor(int x, int y)
{
    m_wantX = std::clamp(x, 0, m_width - 1);
    m_wantY = std::clamp(y, 0, m_height - 1);
}

void ScreenEncoder::SetCursorSize(int percent)
{
    if (percent <= 0) {
        if (m_cursorVisible)
            m_other += kHideCursor;
        m_cursorVisible = false;
        return;
    }
    if (!m_cursorVisible)
        m_other += kShowCursor;
    m_cursorVisible = true;
    Shape shape = percent < 50 ? Shape::Underline : Shape::Block;
    if (shape != m_shape)
        m_other += shape == Shape::Underline ? m_caps.cursorUnderline : m_caps.cursorBlock;
    m_shape = shape;
}

void ScreenEncoder::SetTitle(std::string_view title)
{
    if (m_caps.titles)
        m_other += "\x1b]2;" + SafeTitle(title) + "\x07";
}

bool ScreenEncoder::SetClipboard(std::string_view text)
{
    if (!m_caps.clipboard || text.size() > kMaxClipboard)
        return false;
    m_other += "\x1b]52;c;" + Base64(text) + "\x07";
    return true;
}

void ScreenEncoder::Bell() { m_other += '\x07'; }

std::string ScreenEncoder::Take()
{
    bool drew = !m_cells.empty();
    MoveTo(m_wantX, m_wantY);
    std::string out;
    out.swap(m_other);
    if (m_cells.empty())
        return out;
    // Hidden while the cells are drawn, the cursor does not flicker across
    // the screen; synchronized output shows the frame at once.
    bool sync = drew && m_caps.synchronizedOutput;
    if (sync)
        out += kSyncBegin;
    if (drew && m_cursorVisible)
        out += kHideCursor;
    out += m_cells;
    m_cells.clear();
    if (drew && m_cursorVisible)
        out += kShowCursor;
    if (sync)
        out += kSyncEnd;
    return out;
}
