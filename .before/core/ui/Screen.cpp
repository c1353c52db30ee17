// Screen buffers and the writing of changed runs.
#include "ui/Screen.h"

#include "ui/ConsolePort.h"

#include <algorithm>

namespace {

// A front cell that no composed cell can equal: the wide mark is 0, 1 or 2.
constexpr Cell kUnknownCell { U'\0', 0, 0xFF, 0 };

constexpr uint8_t kWideLeft = 1;
constexpr uint8_t kWideRight = 2;

void Blank(Cell& cell)
{
    cell.ch = U' ';
    cell.wide = 0;
}

} // namespace

void Screen::Resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    size_t count = static_cast<size_t>(m_width) * m_height;
    m_back.assign(count, Cell {});
    m_front.assign(count, kUnknownCell);
}

void Screen::SetFront(const Cell* cells)
{
    if (cells != nullptr)
        std::copy(cells, cells + m_front.size(), m_front.begin());
}

void Screen::Invalidate() { std::fill(m_front.begin(), m_front.end(), kUnknownCell); }

void Screen::MendWideHalves()
{
    for (int y = 0; y < m_height; ++y) {
        Cell* row = BackRow(y);
        for (int x = 0; x < m_width; ++x) {
            bool leftOk
                = row[x].wide != kWideLeft || (x + 1 < m_width && row[x + 1].wide == kWideRight);
            bool rightOk = row[x].wide != kWideRight || (x > 0 && row[x - 1].wide == kWideLeft);
            if (!leftOk || !rightOk)
                Blank(row[x]);
        }
    }
}

// The end of the run of changed cells that starts at `start`. A run never
// ends between the two halves of a wide character, so the terminal always
// receives whole characters.
int Screen::ChangedRunEnd(int start) const
{
    int count = static_cast<int>(m_back.size());
    int end = start;
    while (end < count && m_back[end] != m_front[end])
        ++end;
    if (end < count && m_back[end - 1].wide == kWideLeft)
        ++end;
    return end;
}

int Screen::Flush(ConsolePort& console)
{
    int count = static_cast<int>(m_back.size());
    int runs = 0;
    for (int i = 0; i < count; ++i) {
        if (m_back[i] == m_front[i])
            continue;
        int start = (i > 0 && m_back[i].wide == kWideRight) ? i - 1 : i;
        int end = ChangedRunEnd(i);
        console.Write(start % m_width, start / m_width, &m_back[start], end - start);
        ++runs;
        i = end - 1;
    }
    m_front.swap(m_back);
    return runs;
}
