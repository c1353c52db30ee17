// Any bytes are a file the viewer may be asked to show. Drawn in every mode
// and kind of text, no cell may hold a control character; moving down and
// back up must retrace its steps; a search must end and find only real
// matches.
#include "viewer/FileWindow.h"
#include "viewer/TextSearch.h"
#include "viewer/ViewMoves.h"
#include "viewer/ViewPainter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Aborts on a failed condition, so the fuzzer records the input as a crash.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The first input byte picks one of these by remainder, e.g. 7 % 5 = 2 selects 437.
constexpr int kCodePages[] = { 65001, 0, 437, 1251, 20866 };

void CheckPainting(FileWindow& file, ViewState state, int width, int height)
{
    std::vector<Cell> cells(static_cast<size_t>(width) * height);
    ViewPainter painter(cells.data(), width, height, ViewColours {});
    painter.PaintText(file, state);
    // The path holds an escape byte, so the status line must also keep control characters from the
    // name out of its cells.
    painter.PaintStatus("/f\x1B[2J", state, file.Size());
    for (const Cell& cell : cells)
        Check(cell.ch >= 0x20 && !(cell.ch >= 0x7F && cell.ch < 0xA0));
}

void CheckMoves(const TextModel& model, int width)
{
    std::vector<int64_t> starts { 0 };
    // Collects up to 40 successive row starts; Down returning the same start ends the walk, and
    // any other result must move forward.
    for (int i = 0; i < 40; ++i) {
        int64_t next = ViewMoves::Down(model, starts.back(), 1, width);
        if (next == starts.back())
            break;
        Check(next > starts.back());
        starts.push_back(next);
    }
    // Each Up from a start must land on the start before it.
    for (size_t i = 1; i < starts.size(); ++i)
        Check(ViewMoves::Up(model, starts[i], 1, width) == starts[i - 1]);
}

void CheckSearch(int handle, const std::string& bytes, const std::string& text, int codePage)
{
    TextSearch::Progress progress;
    TextSearch search(text, codePage, true);
    int64_t found = search.Forward(handle, 0, progress);
    // The position is compared only for UTF-8 with case-sensitive search and non-empty text; other
    // cases check only that the search ends.
    if (codePage == 65001 && !text.empty())
        Check(bytes.find(text) == std::string::npos
                ? found < 0
                : found == static_cast<int64_t>(bytes.find(text)));
    TextSearch folded(text, codePage, false);
    folded.Backward(handle, static_cast<int64_t>(bytes.size()), progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    int codePage = kCodePages[data[0] % std::size(kCodePages)];
    // Width 1 to 100, e.g. byte 250 gives 1 + 50 = 51.
    int width = 1 + data[1] % 100;
    std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    int handle = memfd_create("viewer-fuzz", 0);
    // A descriptor that cannot be made or a short write skips the input.
    if (handle < 0
        || write(handle, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        close(handle);
        return 0;
    }
    FileWindow file(handle);
    file.Refresh();
    TextCodec codec(codePage);
    for (int mode : { ViewState::NoWrap, ViewState::Wrap, ViewState::Hex }) {
        ViewState state;
        state.codePage = codePage;
        state.mode = mode;
        // The same byte also gives a column offset of 0 to 12 and a top of 0 to 2.
        state.columnOffset = data[1] % 13;
        state.top = data[1] % 3; // UTF-16 units from an odd offset too
        CheckPainting(file, state, width, 6);
    }
    TextModel model(file, codec, 0);
    // Row moves are checked both with width 0 and with the input's width.
    CheckMoves(model, 0);
    CheckMoves(model, width);
    // Up to three bytes from the middle, e.g. 10 bytes searches for bytes 5 to 7.
    CheckSearch(handle, bytes, bytes.substr(bytes.size() / 2, 3), codePage);
    close(handle);
    return 0;
}
