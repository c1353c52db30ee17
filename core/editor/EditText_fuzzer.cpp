// Any file is a text the editor opens: split into lines and joined again it
// gives back its bytes, in every kind of code page; each line's characters
// found forwards and backwards agree, and columns and positions map onto
// each other. The first byte picks the code page and where the first read
// ends, the rest is the file.
#include "editor/EditCodec.h"
#include "editor/EditText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kCodePages[] = { EditCodec::kUtf8, EditCodec::kUtf16, 1251, 437 };

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckLine(const EditCodec& codec, std::string_view line)
{
    std::vector<size_t> starts { 0 };
    for (size_t at = 0; at < line.size();) {
        size_t next = codec.Next(line, at);
        Check(next > at && next <= line.size());
        starts.push_back(at = next);
    }
    int column = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        Check(codec.Prev(line, starts[k + 1]) == starts[k]);
        Check(codec.Align(line, starts[k]) == starts[k]);
        Check(codec.ColumnOf(line, starts[k]) == column);
        Check(codec.PositionAt(line, column) == starts[k]);
        column = EditCodec::Advance(codec.Decode(line, starts[k]), column);
    }
    codec.ToUtf8(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    EditCodec codec(kCodePages[data[0] % 4]);
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ByteBlock copy = ByteBlock::Allocate(bytes.size());
    std::memcpy(copy.Data(), bytes.data(), bytes.size());
    // Read in two pieces, cut where the first byte's other bits say.
    LineSplitter split(codec.UnitSize());
    split.Feed({ copy.Data(), (data[0] / 4u) * bytes.size() / 64 });
    split.Feed({ copy.Data(), bytes.size() });
    EditText text = EditText::FromSplit(std::move(copy), bytes.size(), std::move(split));
    Check(text.Bytes() == bytes);
    Check(text.LineCount() >= 1);
    for (size_t line = 0; line < text.LineCount(); ++line)
        CheckLine(codec, text.Text(line));
    return 0;
}
