// Reading the file panels off the screen of an 80 x 25 terminal, in the
// brief view, and the steps the file-operation tests start from: the names
// of a panel's first column, the entry under its cursor, moving the cursor
// and selecting by name as a user would, and the program opened between a
// source and a destination directory.
#pragma once

#include "VantorSession.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace e2e {

// The left panel's inside starts at column 1, the right one's at 41.
inline constexpr int kLeftPanel = 1;
inline constexpr int kRightPanel = 41;

class PanelView {
public:
    static constexpr int kLeft = kLeftPanel;
    static constexpr int kRight = kRightPanel;
    // Names from row 3 down to the separator; the information line below
    // it. The brief view has three name columns of 12 cells, 13 apart.
    static constexpr int kFirstRow = 3;
    static constexpr int kSeparatorRow = 20;
    static constexpr int kInfoRow = kSeparatorRow + 1;
    static constexpr int kPanelWidth = 38;

    PanelView(VantorSession& v, int column)
        : m_v(v)
        , m_column(column)
    { }

    // The names of the first column, top down ("/dir" for a directory).
    std::vector<std::string> Names();
    ::testing::AssertionResult WaitForNames(const std::vector<std::string>& expected);
    // The name under the cursor; empty when the cursor is not shown.
    std::string CursorName();
    ::testing::AssertionResult WaitForCursor(const std::string& name);
    // Moves the cursor of the active panel (this one) to `name`, which must
    // be in the first column.
    ::testing::AssertionResult Seek(const std::string& name);
    // Selects the entries with Insert, and waits until the panel counts them.
    ::testing::AssertionResult Select(const std::vector<std::string>& names);
    // The separator line counts `count` selected entries.
    ::testing::AssertionResult WaitForSelected(int count);

private:
    VantorSession& m_v;
    int m_column;
};

// The steps of a test fixture whose tests work between two directories:
// the right panel (active) by default, the left one when named.
class PanelTest : public ::testing::Test {
public:
    // The program in work/src, the right panel active there, the left one
    // showing work/dst.
    static ::testing::AssertionResult Open(VantorSession& v);
    // The left panel goes from `from` to `to`; the right one, showing
    // work/src, stays active.
    static ::testing::AssertionResult ShowInLeft(
        VantorSession& v, const std::string& from, const std::string& to);

    static std::vector<std::string> Names(VantorSession& v, int panel = kRightPanel)
    {
        return PanelView(v, panel).Names();
    }
    static ::testing::AssertionResult WaitForNames(
        VantorSession& v, const std::vector<std::string>& expected, int panel = kRightPanel)
    {
        return PanelView(v, panel).WaitForNames(expected);
    }
    static std::string CursorName(VantorSession& v, int panel = kRightPanel)
    {
        return PanelView(v, panel).CursorName();
    }
    static ::testing::AssertionResult WaitForCursor(
        VantorSession& v, const std::string& name, int panel = kRightPanel)
    {
        return PanelView(v, panel).WaitForCursor(name);
    }
    static ::testing::AssertionResult Seek(
        VantorSession& v, const std::string& name, int panel = kRightPanel)
    {
        return PanelView(v, panel).Seek(name);
    }
    static ::testing::AssertionResult Select(
        VantorSession& v, const std::vector<std::string>& names, int panel = kRightPanel)
    {
        return PanelView(v, panel).Select(names);
    }
    static ::testing::AssertionResult WaitForSelected(
        VantorSession& v, int count, int panel = kRightPanel)
    {
        return PanelView(v, panel).WaitForSelected(count);
    }
};

} // namespace e2e
