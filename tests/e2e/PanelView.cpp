/*
 * Reads a file panel off the terminal screen and drives it with key presses. Names come from the
 * text of the panel's first name column, and the cursor is found by cell attribute. Seek is built
 * on Names and WaitForCursor, and Select calls Seek for each name. PanelTest::Open makes the src
 * and dst directories, starts the program in src, and uses ShowInLeft to point the other panel at
 * dst before Tab returns to src.
 */
#include "PanelView.h"

#include <algorithm>

namespace e2e {
namespace {

// Brief-view name columns start 13 cells apart. From the left panel's column 1, CursorName
// therefore checks columns 1, 14 and 27, all below 1 + 38.
constexpr int kColumnStep = 13;
constexpr int kNameWidth = 12;
constexpr int kCursorColour = 0x30;
constexpr int kSelectedCursorColour = 0x3E;

} // namespace

std::vector<std::string> PanelView::Names()
{
    std::vector<std::string> names;
    for (int row = kFirstRow; row < kSeparatorRow; ++row) {
        std::string name = m_v.Text(row, m_column, m_column + kNameWidth);
        // The first blank row ends the list, so only the first name column's run from row 3 is
        // read, at most 17 names.
        if (name.empty())
            break;
        names.push_back(name);
    }
    return names;
}

::testing::AssertionResult PanelView::WaitForNames(const std::vector<std::string>& expected)
{
    return m_v.S().WaitUntil([&] { return Names() == expected; },
        ::testing::PrintToString(expected) + (m_column == kLeftPanel ? " left" : " right"));
}

std::string PanelView::CursorName()
{
    for (int row = kFirstRow; row < kSeparatorRow; ++row) {
        for (int col = m_column; col < m_column + kPanelWidth; col += kColumnStep) {
            int attr = m_v.Attr(row, col);
            // A cell with either attribute counts as the cursor.
            if (attr == kCursorColour || attr == kSelectedCursorColour)
                return m_v.Text(row, col, col + kNameWidth);
        }
    }
    return "";
}

::testing::AssertionResult PanelView::WaitForCursor(const std::string& name)
{
    return m_v.S().WaitUntil([&] { return CursorName() == name; }, "the cursor on " + name);
}

::testing::AssertionResult PanelView::Seek(const std::string& name)
{
    std::vector<std::string> names = Names();
    auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end())
        return ::testing::AssertionFailure() << name << " is not listed\n" << m_v.S().Describe();
    // Home puts the cursor on the first name, and each Down moves it one row. The third name takes
    // two Downs.
    m_v.S().Press("Home");
    for (auto row = names.begin(); row != at; ++row)
        m_v.S().Press("Down");
    return WaitForCursor(name);
}

::testing::AssertionResult PanelView::Select(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // Names pressed with Insert before a failing Seek stay selected.
        if (auto found = Seek(name); !found)
            return found;
        m_v.S().Press("Insert");
    }
    return WaitForSelected(static_cast<int>(names.size()));
}

::testing::AssertionResult PanelView::WaitForSelected(int count)
{
    // Matched as a substring of the separator row, e.g. "in 2 selected".
    std::string text = "in " + std::to_string(count) + " selected";
    return m_v.S().WaitUntil(
        [&] {
            return m_v.Text(kSeparatorRow, m_column, m_column + kPanelWidth).find(text)
                != std::string::npos;
        },
        text);
}

::testing::AssertionResult PanelTest::Open(VantorSession& v)
{
    v.MakeDir("src");
    v.MakeDir("dst");
    v.S().SetCwd(v.Path("src"));
    if (auto started = v.Start(v.Path("src")); !started)
        return started;
    return ShowInLeft(v, v.Path("src"), v.Path("dst"));
}

::testing::AssertionResult PanelTest::ShowInLeft(
    VantorSession& v, const std::string& from, const std::string& to)
{
    // Tab makes the other panel active, so the prompt must show `from` before the cd is typed.
    v.S().Press("Tab");
    if (auto left = v.WaitForPrompt(from); !left)
        return left;
    v.Run("cd " + to);
    if (auto moved = v.WaitForPrompt(to); !moved)
        return moved;
    v.S().Press("Tab");
    return v.WaitForPrompt(v.Path("src"));
}

} // namespace e2e
