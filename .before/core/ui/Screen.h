// The screen-sized back and front buffers of the composition.
//
// Windows are composed into the back buffer; the front buffer holds what
// the terminal shows. Flush hands the console only the runs of cells that
// differ, then the composed picture becomes the front buffer.
#pragma once

#include "vantor/Console.h"

#include <vector>

class ConsolePort;

class Screen {
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // New size: a blank back buffer and an unknown front one.
    void Resize(int width, int height);
    // Takes `cells` (width × height) as the picture the terminal shows.
    void SetFront(const Cell* cells);
    // Forgets what the terminal shows, so the next flush writes every cell.
    void Invalidate();

    // Starts a composition from the picture the terminal shows.
    void BeginFrame() { m_back = m_front; }
    Cell* BackRow(int y) { return &m_back[static_cast<size_t>(y) * m_width]; }
    const Cell* Back() const { return m_back.data(); }
    const Cell* Front() const { return m_front.data(); }

    // Blanks every half of a wide character whose other half was covered.
    void MendWideHalves();
    // Writes the changed runs to the console; returns how many.
    int Flush(ConsolePort& console);

private:
    int ChangedRunEnd(int start) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<Cell> m_back;
    std::vector<Cell> m_front;
};
