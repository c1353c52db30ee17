// Any bytes are text: decoding, fitting, upper-casing and laying out must
// agree with one another and never leave a character split.
#include "platform/Text.h"
#include "vantor/CodePage.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<size_t> Starts(std::string_view text)
{
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < text.size(); pos += Text::Decode(text.substr(pos)).size)
        starts.push_back(pos);
    starts.push_back(text.size());
    return starts;
}

bool IsStart(const std::vector<size_t>& starts, size_t pos)
{
    for (size_t start : starts) {
        if (start == pos)
            return true;
    }
    return false;
}

// Walks back from the end with PrevStart, which must land on each earlier start that Starts found
// going forward; empty text leaves a single start, so the loop does not run.
void CheckSplits(std::string_view text, const std::vector<size_t>& starts)
{
    size_t end = text.size();
    for (size_t i = starts.size() - 1; i > 0; --i) {
        Check(Text::PrevStart(text, end) == starts[i - 1]);
        end = starts[i - 1];
    }
}

// Both fits must stay within `columns`, cut only at a character start, and report the same width
// that Width measures for the kept bytes; FitEnd keeps the tail, so its cut lies at text.size() -
// end.bytes.
void CheckFits(std::string_view text, const std::vector<size_t>& starts, int columns)
{
    Text::Fit start = Text::FitStart(text, columns);
    Check(start.columns <= columns && IsStart(starts, start.bytes));
    Check(Text::Width(text.substr(0, start.bytes)) == start.columns);
    Text::Fit end = Text::FitEnd(text, columns);
    Check(end.columns <= columns && IsStart(starts, text.size() - end.bytes));
    Check(Text::Width(text.substr(text.size() - end.bytes)) == end.columns);
}

// A cell with wide 1 must be followed, within the used cells, by one with wide 2, and a wide 2
// must come right after a wide 1, so no two-column character is split.
void CheckCells(std::string_view text, int columns)
{
    std::vector<Cell> cells(static_cast<size_t>(columns));
    int used = Text::LayCells(text, 0x07, cells.data(), columns);
    Check(used >= 0 && used <= columns);
    for (int i = 0; i < used; ++i) {
        if (cells[i].wide == 1)
            Check(i + 1 < used && cells[i + 1].wide == 2);
        if (cells[i].wide == 2)
            Check(i > 0 && cells[i - 1].wide == 1);
    }
}

// Upper-casing in place must keep the byte count and every character boundary unchanged.
void CheckUpper(std::string_view text, const std::vector<size_t>& starts)
{
    std::string upper(text);
    UUpCase(upper.data(), static_cast<int>(upper.size()));
    Check(upper.size() == text.size());
    Check(Starts(upper) == starts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<size_t> starts = Starts(text);
    // The first byte chooses the width, 0 to 39, so that zero and narrow widths are tried too;
    // empty input uses 0.
    int columns = size > 0 ? data[0] % 40 : 0;
    CheckSplits(text, starts);
    CheckFits(text, starts, columns);
    CheckCells(text, columns);
    CheckUpper(text, starts);
    return 0;
}
