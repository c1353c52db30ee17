// VTablePanel: the picture of a table: frame, headers, field lines, rows,
// cut texts, markers, panel columns, cursor bar and selection colours.
#include "panels/PanelTestKit.h"
#include "ui/Desktop.h"

#include <gtest/gtest.h>

namespace {

using paneltest::PaletteScope;
using uitest::LanguageScope;
using uitest::Row;

// A table filled directly, row by row.
class TestTable : public VTablePanel {
public:
    using VTablePanel::AddNumberCell;
    using VTablePanel::AddRow;
    using VTablePanel::AddTextCell;
    using VTablePanel::SetLayout;

    using VTablePanel::RowsPerColumn;

    void MoveTo(int row) { m_cursor = row; }
    void ScrollNames(int columns) { m_nameScroll = columns; }
    // A row of a name and, when the layout has a second field, a size.
    void AddNamed(const char* name, uint64_t size, bool selected = false)
    {
        AddRow(0x17, selected);
        AddTextCell(name);
        if (FieldCount() > 1)
            AddNumberCell(size);
    }
};

class TablePaintTest : public ::testing::Test {
protected:
    void SetUp() override { desktop::Hooks() = {}; }

    // Paints the table as a panel of w × h, focused unless told otherwise.
    void Paint(int w, int h, bool focused = true)
    {
        uitest::RecordingConsole console(w, h);
        uitest::RunDesktop([&] {
            uitest::TestWindow other(nullptr);
            table.Create("T", VRec(0, 0, w, h), nullptr, VWnd::kVisible, 0);
            other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
            (focused ? static_cast<VWnd&>(table) : other).SetFocus(1);
            table.Redraw();
            text = console.Text();
            attrs = console.Attrs();
            table.Destroy();
        });
    }
    std::string AttrRow(int row) const { return Row(attrs, row); }

    LanguageScope language { LanguageScope::FromText(paneltest::kPanelLanguage) };
    PaletteScope palette;
    TestTable table;
    std::string text;
    std::string attrs;
};

TEST_F(TablePaintTest, FrameHeadersLinesAndRows)
{
    table.SetLayout(1,
        { { 0, VTablePanel::FieldKind::Text, "Name" },
            { 6, VTablePanel::FieldKind::Number, "Size" } });
    table.AddNamed("alpha", 1234);
    table.AddNamed("sub", VTablePanel::kDirectoryMarker);
    table.AddNamed("..", VTablePanel::kParentMarker);
    Paint(20, 8);
    EXPECT_EQ(text,
        "╔════════ T ═══════╗\n"
        "║   Name    │ Size ║\n"
        "║alpha      │ 1,234║\n"
        "║sub        │► DIR◄║\n"
        "║..         │◄ UP ►║\n"
        "║───────────┴──────║\n"
        "║                  ║\n"
        "╚══════════════════╝\n");
    // The focused title in the cursor colour, headers in theirs, the
    // cursor bar across the whole panel column.
    EXPECT_EQ(AttrRow(0), "18 18 18 18 18 18 18 18 18 21 21 21 18 18 18 18 18 18 18 18");
    EXPECT_EQ(AttrRow(1), "18 24 24 24 24 24 24 24 24 24 24 24 17 24 24 24 24 24 24 18");
    EXPECT_EQ(AttrRow(2), "18 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 18");
    EXPECT_EQ(AttrRow(3), "18 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 18");
}

TEST_F(TablePaintTest, SelectedRowsAndTheCursorOnOne)
{
    table.SetLayout(1,
        { { 0, VTablePanel::FieldKind::Text, "Name" },
            { 6, VTablePanel::FieldKind::Number, "Size" } });
    table.AddNamed("a", 1, true);
    table.AddNamed("b", 2, true);
    table.MoveTo(1);
    Paint(20, 8);
    // Selected fields in their colour, the lines between them not.
    EXPECT_EQ(AttrRow(2), "18 22 22 22 22 22 22 22 22 22 22 22 17 22 22 22 22 22 22 18");
    EXPECT_EQ(AttrRow(3), "18 23 23 23 23 23 23 23 23 23 23 23 23 23 23 23 23 23 23 18");
}

TEST_F(TablePaintTest, WithoutFocusNoCursorBarAndAPlainTitle)
{
    table.SetLayout(1, { { 0, VTablePanel::FieldKind::Text, "Name" } });
    table.AddNamed("a", 1);
    Paint(12, 6, false);
    // Another window has the focus.
    EXPECT_EQ(AttrRow(0), "18 18 18 18 18 18 18 18 18 18 18 18");
    EXPECT_EQ(AttrRow(2), "18 17 17 17 17 17 17 17 17 17 17 18");
}

// Rows fill the first panel column, then the next; the columns split the
// width less one evenly, with a line between them.
TEST_F(TablePaintTest, PanelColumnsSideBySide)
{
    table.SetLayout(2, { { 0, VTablePanel::FieldKind::Text, "N" } });
    for (const char* name : { "a", "b", "c", "d", "e" })
        table.AddNamed(name, 0);
    Paint(40, 7);
    // 39 inner columns make two of 19; the odd one left over gets a line.
    EXPECT_EQ(Row(text, 1), "║         N        │         N        │║");
    EXPECT_EQ(Row(text, 2), "║a                 │c                 │║");
    EXPECT_EQ(Row(text, 3), "║b                 │d                 │║");
    EXPECT_EQ(Row(text, 4), "║──────────────────┴──────────────────┴║");
    EXPECT_EQ(text.find('e'), std::string::npos) << "one page only";
}

TEST_F(TablePaintTest, ThreePanelColumnsOfTwentySixInEighty)
{
    table.SetLayout(3, { { 0, VTablePanel::FieldKind::Text, "Name" } });
    table.AddNamed("abcdefghijklmnopqrstuvwxy", 0); // 25 characters: the whole field
    Paint(80, 6);
    std::string blank(25, ' ');
    EXPECT_EQ(Row(text, 2), "║abcdefghijklmnopqrstuvwxy│" + blank + "│" + blank + "│║");
}

TEST_F(TablePaintTest, RowsPerColumnLeaveFrameHeadersSeparatorAndInfo)
{
    table.SetLayout(1, { { 0, VTablePanel::FieldKind::Text, "Name" } });
    Paint(30, 25);
    EXPECT_EQ(table.RowsPerColumn(), 20);
}

// Long texts: a name shows its start and "}"; scrolled, "{" marks what is
// hidden on the left; once the rest fits, the name's end shows after "{".
// Other fields show their start and "}". Wide characters are never halved.
TEST_F(TablePaintTest, CutTextsAndTheNameScroll)
{
    table.SetLayout(1,
        { { 6, VTablePanel::FieldKind::Text, "Name" },
            { 0, VTablePanel::FieldKind::Text, "Text" } });
    auto add = [this](const char* name, const char* other) {
        table.AddRow(0x17, false);
        table.AddTextCell(name);
        table.AddTextCell(other);
    };
    add("abcdefghij", "0123456789");
    add("short", "ok");
    add("日本語ab", "");
    Paint(15, 8);
    EXPECT_EQ(Row(text, 2), "║abcdef}012345}");
    EXPECT_EQ(Row(text, 3), "║short │ok    ║");
    EXPECT_EQ(Row(text, 4), "║日本語}      ║");

    table.ScrollNames(1);
    Paint(15, 8);
    EXPECT_EQ(Row(text, 2), "{bcdefg}012345}");
    // One column into 日 skips it whole; the rest fits, so the end shows.
    EXPECT_EQ(Row(text, 4), "{本語ab│      ║");
    EXPECT_EQ(table.NameScroll(), 1);

    // Scrolling past the longest name shown comes back to its end.
    table.ScrollNames(50);
    Paint(15, 8);
    EXPECT_EQ(table.NameScroll(), 4);
    Paint(15, 8);
    EXPECT_EQ(Row(text, 2), "{efghij│012345}");
}

} // namespace
