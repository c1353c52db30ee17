// Test helpers for the editor: texts made from bytes, and a model's text
// and cursor as plain values.
#pragma once

#include "editor/EditModel.h"
#include "editor/EditText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace edittest {

inline EditText TextOf(const std::string& bytes, size_t unitSize = 1)
{
    ByteBlock copy = ByteBlock::Allocate(bytes.size());
    std::memcpy(copy.Data(), bytes.data(), bytes.size());
    return EditText::FromBytes(std::move(copy), bytes.size(), unitSize);
}

inline EditModel ModelOf(const std::string& bytes, int codePage = EditCodec::kUtf8)
{
    EditModel model(TextOf(bytes, codePage == EditCodec::kUtf16 ? 2 : 1), codePage);
    model.SetView(40, 10);
    return model;
}

inline std::vector<std::string> LinesOf(const EditText& text)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < text.LineCount(); ++i)
        lines.emplace_back(text.Text(i));
    return lines;
}

// The text with "|" where the cursor is.
inline std::string Shown(const EditModel& model)
{
    std::string bytes;
    const EditText& text = model.Text();
    for (size_t i = 0; i < text.LineCount(); ++i) {
        std::string line(text.Text(i));
        if (i == model.Cursor().line)
            line.insert(model.Cursor().pos, "|");
        bytes += line;
        if (i + 1 < text.LineCount())
            bytes += '\n';
    }
    return bytes;
}

// A model of the text with "|" marking the cursor, lines ending in LF.
inline EditModel ModelAt(const std::string& withCursor)
{
    size_t mark = withCursor.find('|');
    std::string bytes = withCursor;
    bytes.erase(mark, 1);
    EditModel model = ModelOf(bytes);
    std::string before = bytes.substr(0, mark);
    size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    size_t lineStart = before.rfind('\n');
    size_t pos = lineStart == std::string::npos ? mark : mark - lineStart - 1;
    model.Place({ line, pos }, 0);
    return model;
}

} // namespace edittest
