// VFilePanel: the order of the rows in every sort mode, both ways.
#include "panels/PanelTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::File;
using paneltest::FilePanelTest;
using paneltest::Folder;
using paneltest::RowNames;
using paneltest::Up;
using Names = std::vector<std::string>;

constexpr int kSortCommand = 1030;
constexpr int kReverseCommand = 1107;

int g_modeSeen = -1;

// A module's comparison: by size in every mode but 0.
int CompareBySize(const FileEntry* a, const FileEntry* b, int mode)
{
    g_modeSeen = mode;
    if (mode == 0)
        return 0;
    return a->FileSize() < b->FileSize() ? -1 : (a->FileSize() > b->FileSize() ? 1 : 0);
}

paneltest::FakeFile SizedFolder(const char* name, uint64_t size)
{
    paneltest::FakeFile folder = Folder(name);
    folder.size = size;
    return folder;
}

class FilePanelSortTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        // ".." in the middle, directories with sizes as after a size count.
        module.directories["/d"] = { File("b.txt", 20), SizedFolder("sub2", 2), Up(),
            File("a.txt", 10), SizedFolder("sub1", 1), File("c.txt", 30), SizedFolder("sub3", 3) };
        module.current = "/d";
    }
};

// ".." first, directories before files, each group by the module's order
// and turned round when reversed; mode 0 keeps the module's order.
TEST_F(FilePanelSortTest, EveryModeBothWays)
{
    module.compare = CompareBySize;
    const Names ascending = { "..", "sub1", "sub2", "sub3", "a.txt", "b.txt", "c.txt" };
    const Names descending = { "..", "sub3", "sub2", "sub1", "c.txt", "b.txt", "a.txt" };
    const Names unsorted = { "..", "sub2", "sub1", "sub3", "b.txt", "a.txt", "c.txt" };
    WithPanel(40, 12, [&](VFilePanel& panel) {
        for (int mode = 0; mode < 10; ++mode) {
            panel.OnCommand(kSortCommand + mode);
            EXPECT_EQ(panel.SortMode(), mode);
            EXPECT_EQ(g_modeSeen, mode);
            EXPECT_EQ(RowNames(panel), mode == 0 ? unsorted : ascending) << "mode " << mode;
            panel.OnCommand(kReverseCommand);
            EXPECT_TRUE(panel.Reversed());
            EXPECT_EQ(RowNames(panel), mode == 0 ? unsorted : descending) << "mode " << mode;
            panel.OnCommand(kReverseCommand);
        }
    });
}

TEST_F(FilePanelSortTest, WithoutAComparisonNamesIgnoringCase)
{
    module.directories["/d"] = { File("b"), File("A"), Folder("Z"), Up(), File("c"), Folder("y") };
    WithPanel(40, 12, [&](VFilePanel& panel) {
        EXPECT_EQ(RowNames(panel), (Names { "..", "y", "Z", "A", "b", "c" }));
        panel.OnCommand(kReverseCommand);
        EXPECT_EQ(RowNames(panel), (Names { "..", "Z", "y", "c", "b", "A" }));
    });
}

TEST_F(FilePanelSortTest, TheCursorStaysOnItsEntry)
{
    module.compare = CompareBySize;
    WithPanel(40, 12, [&](VFilePanel& panel) {
        panel.OnCommand(kSortCommand + 6);
        panel.OnKey(paneltest::Press(Key::End)); // c.txt
        panel.OnCommand(kReverseCommand);
        ASSERT_NE(panel.CursorEntry(), nullptr);
        EXPECT_STREQ(panel.CursorEntry().NameText(), "c.txt");
        EXPECT_EQ(panel.GetCurPos(), 4);
    });
}

// The rows are made from the entries as they are drawn: after every new
// order each row shows its own entry's mark, name, size, colour and
// selection, and a size written into an entry shows without a new listing.
TEST_F(FilePanelSortTest, EveryRowShowsItsOwnEntryInEveryOrder)
{
    HighlightEntry texts;
    texts.mask = "*.TXT";
    texts.colour = 0x1A;
    texts.prefix = '*';
    host.settings.highlights = { texts };
    module.compare = CompareBySize;
    auto expectOwnEntries = [](VFilePanel& panel, const std::string& when) {
        for (int row = 0; row < panel.RowCount(); ++row) {
            const FileEntry entry = panel.Listing()[row].ToRecord();
            std::string name = entry.name;
            bool text = name.ends_with(".txt");
            EXPECT_EQ(panel.CellText(row, 0), (text ? "*" : "") + name) << when;
            EXPECT_EQ(panel.CellText(row, 2), name) << when;
            if (name != ".." && !(entry.attributes & kFileDirectory)) {
                EXPECT_EQ(panel.CellNumber(row, 1), entry.FileSize()) << when << " " << name;
            }
            EXPECT_EQ(panel.RowColour(row), text ? 0x1A : 0x17) << when << " " << name;
            EXPECT_EQ(panel.IsRowSelected(row), name == "b.txt") << when << " " << name;
        }
    };
    WithPanel(60, 14, [&](VFilePanel& panel) {
        panel.SetViewMode(8); // name, size, plain name
        for (int row = 0; row < 5; ++row)
            panel.OnKey(paneltest::Press(Key::Down));
        panel.OnKey(paneltest::Press(Key::Insert)); // b.txt
        expectOwnEntries(panel, "by name");
        for (int mode : { 6, 0, 1 }) {
            panel.OnCommand(kSortCommand + mode);
            expectOwnEntries(panel, "mode " + std::to_string(mode));
            panel.OnCommand(kReverseCommand);
            expectOwnEntries(panel, "mode " + std::to_string(mode) + " reversed");
            panel.OnCommand(kReverseCommand);
        }
        panel.Listing()[panel.RowCount() - 1].SetFileSize(123456);
        EXPECT_EQ(panel.CellNumber(panel.RowCount() - 1, 1), 123456u);
    });
}

// The corner letter: n x m a c s p d o for modes 1-9, capital when
// reversed; above the headers, or in the frame without them.
TEST_F(FilePanelSortTest, SortLetter)
{
    struct Case {
        int mode;
        bool reversed;
        bool titles;
        int row;
        char32_t letter;
    };
    const Case cases[] = {
        { 1, false, true, 1, U'n' },
        { 3, true, true, 1, U'M' },
        { 9, false, true, 1, U'o' },
        { 2, true, false, 0, U'X' },
        { 0, false, true, 1, U' ' },
    };
    for (const Case& c : cases) {
        host.settings.showTitles = c.titles ? 1 : 0;
        WithPanel(40, 12, [&](VFilePanel& panel) {
            panel.OnCommand(kSortCommand + c.mode);
            if (c.reversed)
                panel.OnCommand(kReverseCommand);
            EXPECT_EQ(At(1, c.row).ch, c.letter) << "mode " << c.mode;
            EXPECT_EQ(At(1, c.row).attr, 0x22) << "mode " << c.mode;
        });
    }
    host.settings.showSort = 0;
    WithPanel(40, 12, [&](VFilePanel&) { EXPECT_NE(At(1, 1).ch, U'n'); });
}

} // namespace
