// Test helpers for the viewer: files in a private directory, and the view
// of a file painted into a grid and read back as text.
#pragma once

#include "kit/TempDir.h"
#include "platform/Text.h"
#include "vantor/Fs.h"
#include "viewer/FileWindow.h"
#include "viewer/ViewPainter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace viewertest {

// A directory of its own for each test, and files written into it.
class FileTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (int handle : m_handles)
            FsClose(handle);
    }

    std::string Path(const std::string& name) const { return m_dir.Path(name); }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Writes the file and opens it for reading; closed at the end.
    int Open(const std::string& bytes, const std::string& name = "file")
    {
        Write(name, bytes);
        int handle = FsOpen(Path(name).c_str(), kFsOpenExisting | kFsRead, 0);
        EXPECT_GE(handle, 0);
        m_handles.push_back(handle);
        return handle;
    }

private:
    testkit::TempDir m_dir { "viewer-test" };
    std::vector<int> m_handles;
};

// A painted view: its rows as text (a wide character once) and as
// attributes, one character per cell: '.' text, 'S' status, 'M' marker,
// 'F' found.
struct Picture {
    std::vector<std::string> rows;
    std::vector<std::string> colours;
    std::vector<std::vector<Cell>> cells;
};

inline char ColourLetter(uint8_t attr)
{
    switch (attr) {
    case 0x01: return '.';
    case 0x02: return 'S';
    case 0x03: return 'M';
    case 0x04: return 'F';
    default: return '?';
    }
}

inline constexpr ViewColours kColours { 0x01, 0x02, 0x03, 0x04 };

inline Picture Paint(
    FileWindow& file, const ViewState& state, int width, int height, std::string_view path = "/f")
{
    std::vector<Cell> cells(static_cast<size_t>(width) * height);
    file.Refresh();
    ViewPainter painter(cells.data(), width, height, kColours);
    painter.PaintText(file, state);
    painter.PaintStatus(path, state, file.Size());
    Picture picture;
    for (int y = 0; y < height; ++y) {
        std::string row;
        std::string colours;
        for (int x = 0; x < width; ++x) {
            const Cell& cell = cells[static_cast<size_t>(y) * width + x];
            colours += ColourLetter(cell.attr);
            if (cell.wide == 2)
                continue;
            char utf8[4];
            row.append(utf8, static_cast<size_t>(Text::Encode(cell.ch, utf8)));
        }
        picture.rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        picture.colours.push_back(colours);
        picture.cells.emplace_back(cells.begin() + y * width, cells.begin() + (y + 1) * width);
    }
    return picture;
}

// The text rows only (row 0, the status line, left out).
inline std::vector<std::string> TextRows(const Picture& picture)
{
    return { picture.rows.begin() + 1, picture.rows.end() };
}

} // namespace viewertest
