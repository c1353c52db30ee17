// Reading a file panel off the screen of an 80 x 25 terminal, in the brief
// view: the names of its first column, the entry under its cursor, and
// moving the cursor and selecting by name as a user would.
#pragma once

#include "VantorSession.h"

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {

class PanelView {
public:
    // The left panel's inside starts at column 1, the right one's at 41.
    static constexpr int kLeft = 1;
    static constexpr int kRight = 41;

    PanelView(VantorSession& v, int column)
        : m_v(v)
        , m_column(column)
    { }

    // The names of the first column, top down ("/dir" for a directory).
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int row = kFirstRow; row < kSeparatorRow; ++row) {
            std::string name = m_v.Text(row, m_column, m_column + kNameWidth);
            if (name.empty())
                break;
            names.push_back(name);
        }
        return names;
    }

    ::testing::AssertionResult WaitForNames(const std::vector<std::string>& expected)
    {
        return m_v.S().WaitUntil(
            [&] { return Names() == expected; }, ::testing::PrintToString(expected));
    }

    // The name under the cursor; empty when the cursor is not shown.
    std::string CursorName()
    {
        for (int row = kFirstRow; row < kSeparatorRow; ++row) {
            for (int col = m_column; col < m_column + kPanelWidth; col += kColumnStep) {
                int attr = m_v.Attr(row, col);
                if (attr == kCursorColour || attr == kSelectedCursorColour)
                    return m_v.Text(row, col, col + kNameWidth);
            }
        }
        return "";
    }

    // Moves the cursor of the active panel (this one) to `name`, which must
    // be in the first column.
    ::testing::AssertionResult Seek(const std::string& name)
    {
        std::vector<std::string> names = Names();
        auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end())
            return ::testing::AssertionFailure() << name << " is not listed\n"
                                                 << m_v.S().Describe();
        m_v.S().Press("Home");
        for (auto row = names.begin(); row != at; ++row)
            m_v.S().Press("Down");
        return m_v.S().WaitUntil([&] { return CursorName() == name; }, "the cursor on " + name);
    }

    // Selects the entries with Insert, and waits until the panel counts them.
    ::testing::AssertionResult Select(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            if (auto found = Seek(name); !found)
                return found;
            m_v.S().Press("Insert");
        }
        std::string text = "in " + std::to_string(names.size()) + " selected";
        return m_v.S().WaitUntil(
            [&] {
                return m_v.Text(kSeparatorRow, m_column, m_column + kPanelWidth).find(text)
                    != std::string::npos;
            },
            text);
    }

private:
    static constexpr int kFirstRow = 3;
    static constexpr int kSeparatorRow = 20;
    static constexpr int kColumnStep = 13;
    static constexpr int kNameWidth = 12;
    static constexpr int kPanelWidth = 38;
    static constexpr int kCursorColour = 0x30;
    static constexpr int kSelectedCursorColour = 0x3E;

    VantorSession& m_v;
    int m_column;
};

} // namespace e2e
