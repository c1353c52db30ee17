// VFilePanel: what a listing looks like: the fields of the ten view modes,
// highlighting, hidden entries, names in any script, the information line.
#include "panels/PanelTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::File;
using paneltest::FilePanelTest;
using paneltest::Folder;
using paneltest::RowNames;
using paneltest::Up;
using uitest::Row;

constexpr int64_t kMay2021 = 1620000000; // 03.05.21 00:00 UTC

class FilePanelViewTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        paneltest::FakeFile report = File("report.txt", 1234, kMay2021 + 3600 * 13 + 60 * 20);
        report.created = kMay2021 - 86400 * 365;
        report.accessed = kMay2021 + 86400;
        report.packed = 567;
        report.description = "Quarterly";
        report.attributes = kFileArchive | kFileReadOnly;
        module.directories["/work"] = { Up(), Folder("src", kMay2021), report };
        module.current = "/work";
    }
};

// The headers and the row of a file in each view mode, 54 columns wide
// (the sort letter "n" sits at the headers' start). In mode 5 the fixed
// fields would leave the name no room: the last ones are left out until it
// has at least 12 columns.
TEST_F(FilePanelViewTest, TheTenViewModes)
{
    const char* expected[10][2] = {
        { "║n      Name        │  Size   │ Attr  │  Date  │Time ║",
            "║report.txt         │    1,234│AR-----│03.05.21│13:20║" },
        { "║n     Name      │      Name      │      Name      │ ║",
            "║report.txt      │                │                │ ║" },
        { "║n         Name           │          Name           │║",
            "║report.txt               │                         │║" },
        { "║n          Name            │  Size   │  Date  │Time ║",
            "║report.txt                 │    1,234│03.05.21│13:20║" },
        { "║n                 Name                   │   Size   ║",
            "║report.txt                               │     1,234║" },
        { "║n     Name       │   Size   │  Date  │Time │  CDate ║",
            "║report.txt       │     1,234│03.05.21│13:20│03.05.20║" },
        { "║n       Name        │             Descr             ║",
            "║report.txt          │Quarterly                      ║" },
        { "║n   Name    │                 Descr                 ║",
            "║report.txt  │Quarterly                              ║" },
        { "║n           Name             │  Size   │    Plain   ║",
            "║report.txt                   │    1,234│report.txt  ║" },
        { "║n             Name              │  Size   │ Packed  ║",
            "║report.txt                      │    1,234│      567║" },
    };
    for (int mode = 0; mode < 10; ++mode) {
        WithPanel(54, 9, [&](VFilePanel& panel) {
            EXPECT_EQ(panel.SetViewMode(mode), mode);
            std::string picture = Picture();
            EXPECT_EQ(Row(picture, 1), expected[mode][0]) << "mode " << mode;
            EXPECT_EQ(Row(picture, 4), expected[mode][1]) << "mode " << mode;
        });
    }
}

TEST_F(FilePanelViewTest, MarkersFrameTitleAndInformationLines)
{
    WithPanel(54, 9, [&](VFilePanel& panel) {
        EXPECT_EQ(panel.ViewModeIndex(), 1) << "a panel without stored keys starts in mode 1";
        panel.SetViewMode(0);
        EXPECT_EQ(Picture(),
            "╔═══════════════════════ /work ══════════════════════╗\n"
            "║n      Name        │  Size   │ Attr  │  Date  │Time ║\n"
            "║..                 │◄  UP   ►│------D│        │     ║\n"
            "║src                │►  DIR  ◄│------D│03.05.21│00:00║\n"
            "║report.txt         │    1,234│AR-----│03.05.21│13:20║\n"
            "║                   │         │       │        │     ║\n"
            "║───────────────────┴─────────┴───────┴────────┴─────║\n"
            "║..                          ◄  UP   ►               ║\n"
            "╚═════════════1,234 in 1 dirs, 1 files═══════════════╝\n");
        // The cursor's entry, described below the separator.
        panel.OnKey(paneltest::Press(Key::End));
        EXPECT_EQ(Row(Picture(), 7), "║report.txt                      1,234 03.05.21 13:20║");
        EXPECT_EQ(panel.SetViewMode(10), -1);
        EXPECT_EQ(panel.ViewModeIndex(), 0);
    });
}

TEST_F(FilePanelViewTest, RefusedViewModeChangesNothing)
{
    WithPanel(54, 9, [&](VFilePanel& panel) {
        std::string before = Picture();
        EXPECT_EQ(panel.SetViewMode(-1), -1);
        EXPECT_EQ(panel.SetViewMode(10), -1);
        panel.Redraw();
        EXPECT_EQ(Picture(), before);
    });
}

TEST_F(FilePanelViewTest, HiddenEntriesLeaveTheRowsButNotTheListing)
{
    paneltest::FakeFile hiddenFolder = Folder(".config");
    hiddenFolder.attributes |= kFileHidden;
    paneltest::FakeFile hiddenFile = File(".profile");
    hiddenFile.attributes |= kFileHidden;
    paneltest::FakeFile parent = Up();
    parent.attributes |= kFileHidden; // ".." begins with "." too
    module.directories["/work"] = { parent, hiddenFolder, File("visible"), hiddenFile };
    host.settings.showHidden = 0;
    WithPanel(40, 10, [&](VFilePanel& panel) {
        EXPECT_EQ(RowNames(panel), (std::vector<std::string> { "..", "visible" }));
        host.settings.showHidden = 1;
        panel.BuildView();
        EXPECT_EQ(
            RowNames(panel), (std::vector<std::string> { "..", ".config", ".profile", "visible" }));
    });
}

// The first rule that matches the upper-cased name and the attributes
// gives the colour and the mark before the name.
TEST_F(FilePanelViewTest, Highlighting)
{
    HighlightEntry programs;
    programs.mask = "*.EXE,*.SH";
    programs.colour = 0x1A;
    HighlightEntry folders;
    folders.mask = "*";
    folders.colour = 0x1F;
    folders.conditions[3] = HighlightEntry::Set; // directory
    folders.prefix = '/';
    host.settings.highlights = { programs, folders };
    module.directories["/work"]
        = { Folder("docs"), Folder("tool.exe"), File("run.sh"), File("notes") };
    WithPanel(40, 10, [&](VFilePanel&) {
        // Rows: docs, tool.exe, notes, run.sh.
        EXPECT_EQ(Cells(1, 2, 6), "/docs ");
        EXPECT_EQ(Cells(1, 3, 9), "tool.exe ");
        EXPECT_EQ(At(1, 3).attr, 0x1A) << "the first rule does not look at directories";
        EXPECT_EQ(At(1, 4).attr, 0x17) << "no rule: the panel's colour";
        EXPECT_EQ(At(1, 5).attr, 0x1A);
        EXPECT_EQ(At(1, 2).attr, 0x21) << "the cursor bar covers the colour";
    });
    host.settings.highlight = 0;
    WithPanel(40, 10, [&](VFilePanel&) {
        EXPECT_EQ(Cells(1, 2, 6), "docs  ");
        EXPECT_EQ(At(1, 5).attr, 0x17);
    });
}

// Field widths count display columns: accented, Cyrillic and wide CJK
// names line up, and a name that is not UTF-8 shows replacement marks.
TEST_F(FilePanelViewTest, NamesInAnyScriptLineUp)
{
    module.directories["/work"] = { File("café.txt", 1), File("Привет.doc", 2),
        File("日本語.txt", 3), File("\xff\xfe.bin", 4), File("plain", 5) };
    WithPanel(50, 12, [&](VFilePanel& panel) {
        panel.SetViewMode(0);
        // 49 columns less 34 for the fixed fields leave the name 15; the
        // rows in byte order: café, plain, Привет, 日本語, the broken one.
        const char* names[] = { "café.txt       ", "plain          ", "Привет.doc     ",
            "日本語.txt     ", "\uFFFD\uFFFD.bin         " };
        for (int y = 2; y <= 6; ++y) {
            EXPECT_EQ(Cells(1, y, 15), names[y - 2]) << "row " << y;
            EXPECT_EQ(At(16, y).ch, U'│') << "row " << y;
            EXPECT_EQ(At(26, y).ch, U'│') << "row " << y;
        }
    });
}

} // namespace
