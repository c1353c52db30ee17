/*
 * Computes new top offsets for the viewer. Text moves go forward by walking rows with RowWalker.
 * They go backward one line at a time from LineStartAtOrBefore, recounting the rows of each line.
 * Hex moves are plain arithmetic on 16-byte rows.
 */
#include "viewer/ViewMoves.h"

#include "viewer/FileWindow.h"
#include "viewer/RowWalker.h"

#include <algorithm>
#include <deque>

namespace {

// The rows that begin in [start, end), the last `keep` of them; how many
// there were in all.
int RowsBefore(const TextModel& model, int64_t start, int64_t end, int wrapWidth, size_t keep,
    std::deque<int64_t>& starts)
{
    RowWalker rows(model, start, wrapWidth);
    int count = 0;
    int64_t at = start;
    // The first start is pushed before `end` is checked, so the count is at least 1; the deque
    // drops from its front so it never holds more than `keep` starts.
    do {
        starts.push_back(at);
        if (starts.size() > keep)
            starts.pop_front();
        ++count;
        if (!rows.Skip())
            break;
        at = rows.Pos();
    } while (at < end);
    return count;
}

} // namespace

namespace ViewMoves {

int64_t Down(const TextModel& model, int64_t top, int n, int wrapWidth)
{
    RowWalker rows(model, top, wrapWidth);
    for (int i = 0; i < n; ++i) {
        if (!rows.Skip())
            return top;
    }
    // Landing exactly on the file size counts as no move, so the top never becomes the empty
    // position after the last row.
    return rows.Pos() >= model.File().Size() ? top : rows.Pos();
}

int64_t Up(const TextModel& model, int64_t top, int n, int wrapWidth)
{
    int64_t end = top;
    while (n > 0 && end > 0) {
        int64_t start = model.LineStartAtOrBefore(end - model.Unit());
        if (wrapWidth == 0) {
            if (--n == 0)
                return start;
        } else {
            std::deque<int64_t> starts;
            // Example: n is 2 and the line before `end` folds into 5 rows; the deque keeps the
            // starts of rows 4 and 5, count 5 ≥ 2, so the start of row 4, two rows up, is
            // returned.
            int count = RowsBefore(model, start, end, wrapWidth, static_cast<size_t>(n), starts);
            if (count >= n)
                return starts.front();
            n -= count;
        }
        end = start;
    }
    return 0;
}

int64_t HexDown(int64_t top, int n, int64_t size)
{
    int64_t moved = top + kHexRow * n;
    return moved > size ? top : moved;
}

int64_t HexUp(int64_t top, int n) { return std::max<int64_t>(0, top - kHexRow * n); }

} // namespace ViewMoves
