// The screen encoder: turns cells, cursor, title and clipboard requests into
// the bytes a terminal understands.
//
// Pure: it only builds bytes. It remembers where the terminal's cursor is
// and which colours are set, so that it sends the cheapest cursor moves and
// only the colour changes. Take() hands out what is queued, with the cursor
// put where it was asked to be.
#pragma once

#include "platform/TerminalCaps.h"
#include "vantor/Console.h"

#include <cstdint>
#include <string>
#include <string_view>

class ScreenEncoder {
public:
    // Larger clipboard texts are not sent: terminals refuse them anyway.
    static constexpr size_t kMaxClipboard = 1 << 20;
    // Window titles are cut to this many bytes.
    static constexpr size_t kMaxTitle = 256;

    ScreenEncoder(const TerminalCaps& caps, int width, int height);

    // A new screen size, or a terminal in an unknown state (after output
    // that bypassed the encoder): cursor position and colours are unknown.
    void Reset(int width, int height);
    // Writes `count` cells from (x, y) on, going on at the start of the
    // next row; cut at the end of the screen.
    void Write(int x, int y, const Cell* cells, int count);
    void SetCursor(int x, int y);
    // 0 hides the cursor; below 50 percent it is an underline, else a block.
    void SetCursorSize(int percent);
    void SetTitle(std::string_view title);
    // False when the text is not sent (no terminal clipboard, too large).
    bool SetClipboard(std::string_view text);
    void Bell();
    bool HasOutput() const { return !m_other.empty() || !m_cells.empty(); }
    std::string Take();

private:
    enum class Shape { Unknown, Underline, Block };

    void MoveTo(int x, int y);
    void SetAttr(uint8_t attr);
    void Put(const Cell& cell, int x);

    TerminalCaps m_caps;
    int m_width;
    int m_height;
    int m_x = -1; // the terminal's cursor; -1 when unknown
    int m_y = -1;
    int m_attr = -1; // the colours set; -1 when unknown
    int m_wantX = 0;
    int m_wantY = 0;
    bool m_cursorVisible = true;
    Shape m_shape = Shape::Unknown;
    std::string m_cells; // cell output since the last Take
    std::string m_other; // everything else
};
