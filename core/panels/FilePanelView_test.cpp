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
// fields leave the name no room and the last field one column.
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
        { "║n   Size   │  Date  │Time │  CDate │CTime│  ADate │A║",
            "║│     1,234│03.05.21│13:20│03.05.20│00:00│04.05.21│0}" },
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
        EXPECT_EQ(Picture(), "╔═══════════════════════ /work ══════════════════════╗\n"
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

} // namespace
