// VFilePanel: its keys in the configuration, the view mode records it
// reads, the sort keys it hands to the controller, and its check marks in
// the menu bar.
#include "kit/TempDir.h"
#include "panels/PanelTestKit.h"
#include "ui/VMenu.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using paneltest::File;
using paneltest::FilePanelTest;
using paneltest::FKey;
using paneltest::Folder;
using paneltest::Up;

// Both masks carry the left-hand modifier flags; the tests below expect Ctrl+F3 to F10 to sort or
// reverse and Alt+Shift+F1 to F10 to pick view modes.
constexpr uint32_t kAltShift = KeyEvent::kLeftAlt | KeyEvent::kShift;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;

// A private configuration store with its "Panels" section.
class FilePanelSettingsTest : public FilePanelTest {
protected:
    // The base setup runs first. XDG_CONFIG_HOME is overwritten (third argument 1) before CfgInit
    // opens vantor.ini, so the keys each test reads and writes go into the temporary directory.
    void SetUp() override
    {
        FilePanelTest::SetUp();
        m_temp = std::make_unique<testkit::TempDir>("panel-cfg");
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_FALSE(m_temp->Path().empty());
        m_home = m_temp->Path();
        setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        // Panels read and store their keys through host.section, and the Dw and Sz helpers query
        // the same section.
        host.section = CfgOpen("Panels");
        ASSERT_NE(host.section, nullptr);
        module.directories["/d"] = { Up(), Folder("sub"), File("a", 1) };
        module.current = "/d";
    }
    // Teardown runs in reverse order: the section is closed before the store shuts down, and the
    // temporary directory goes last.
    void TearDown() override
    {
        CfgClose(host.section);
        CfgShutdown();
        m_temp.reset();
    }

    // The fallback is preset and comes back when the query leaves it untouched. The tests use this
    // to detect a missing key: -99 by default.
    int Dw(const char* name, int fallback = -99) const
    {
        int32_t value = fallback;
        CfgQueryDw(host.section, name, &value);
        return value;
    }
    std::string Sz(const char* name) const
    {
        // A missing key reads back as "(missing)", the same way Dw returns its fallback; the text
        // is limited to 512 bytes.
        char text[512] = "(missing)";
        CfgQuerySz(host.section, name, text, sizeof text);
        return text;
    }

    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_home;
};

// Only the right panel's view key is set here, so its sort and reverse fall back to 1 and false,
// while the left panel takes 3, 6 and true.
TEST_F(FilePanelSettingsTest, CreateReadsItsSidesKeys)
{
    CfgSetDw(host.section, "LeftPanelView", 3);
    CfgSetDw(host.section, "LeftPanelSort", 6);
    CfgSetDw(host.section, "LeftPanelSortRev", 1);
    CfgSetDw(host.section, "RightPanelView", 0);
    WithPanel(40, 10, [&](VFilePanel& panel) {
        EXPECT_EQ(panel.ViewModeIndex(), 3);
        EXPECT_EQ(panel.SortMode(), 6);
        EXPECT_TRUE(panel.Reversed());
    });
    // At x = 40 the panel takes the right half of an 80-column screen and so reads the Right keys.
    WithPanel(
        80, 10,
        [&](VFilePanel& panel) {
            EXPECT_EQ(panel.ViewModeIndex(), 0);
            EXPECT_EQ(panel.SortMode(), 1);
            EXPECT_FALSE(panel.Reversed());
        },
        VRec(40, 0, 40, 10));
}

// 42 is past the ten modes 0 to 9, -3 is negative, and a string stands where a number belongs.
// Each falls back: view 1, sort 1, not reversed.
TEST_F(FilePanelSettingsTest, DamagedKeysGiveTheDefaults)
{
    CfgSetDw(host.section, "LeftPanelView", 42);
    CfgSetDw(host.section, "LeftPanelSort", -3);
    CfgSetSz(host.section, "LeftPanelSortRev", "text");
    WithPanel(40, 10, [&](VFilePanel& panel) {
        EXPECT_EQ(panel.ViewModeIndex(), 1);
        EXPECT_EQ(panel.SortMode(), 1);
        EXPECT_FALSE(panel.Reversed());
    });
}

// A view mode record without panel columns or without fields is drawn as
// the mode's default.
TEST_F(FilePanelSettingsTest, DamagedViewModeRecordsFallBackToTheirDefaults)
{
    // The reference picture is mode 0 drawn from its undamaged record.
    std::string normal;
    WithPanel(40, 10, [&](VFilePanel& panel) {
        panel.SetViewMode(0);
        normal = Picture();
    });
    // noColumns keeps every default field but panelColumns. noFields is a default-constructed
    // record with only its columns value set.
    ViewMode noColumns = DefaultViewMode(0);
    noColumns.panelColumns = 0;
    ViewMode noFields;
    noFields.columns = 0x1000;
    for (const ViewMode& damaged : { noColumns, noFields }) {
        // The record is replaced before each panel is created, so that panel draws from the
        // damaged one.
        host.settings.viewModes[0] = damaged;
        WithPanel(40, 10, [&](VFilePanel& panel) {
            panel.SetViewMode(0);
            EXPECT_EQ(Picture(), normal);
        });
    }
}

TEST_F(FilePanelSettingsTest, DestroyStoresTheKeysWhenSaveSetupIsOn)
{
    // As the stored keys show, 1210 + 4 selects view 4, 1030 + 3 selects sort 3 and 1107 reverses.
    // The keys are written when WithPanel destroys the panel.
    WithPanel(40, 10, [&](VFilePanel& panel) {
        panel.OnCommand(1210 + 4);
        panel.OnCommand(1030 + 3);
        panel.OnCommand(1107);
    });
    EXPECT_EQ(Dw("LeftPanelView"), 4);
    EXPECT_EQ(Dw("LeftPanelSort"), 3);
    EXPECT_EQ(Dw("LeftPanelSortRev"), 1);
    EXPECT_EQ(Sz("LeftPanelType"), "VFilePanel");
    EXPECT_EQ(Sz("LeftPanelDir"), "(missing)") << "only module 0's directory is kept";
    EXPECT_EQ(Dw("LeftPanelWidth"), 40);
    EXPECT_EQ(Dw("LeftPanelShow"), 1);
    // PanelsHeight is written only by the right panel, so after the left panel alone it is still
    // missing.
    EXPECT_EQ(Dw("PanelsHeight"), -99) << "the right panel's";

    // This right panel is 9 rows high, and its untouched view is stored as the default 1.
    WithPanel(
        80, 10, [&](VFilePanel&) {}, VRec(40, 0, 40, 9));
    EXPECT_EQ(Dw("RightPanelView"), 1);
    EXPECT_EQ(Dw("RightPanelWidth"), 40);
    EXPECT_EQ(Dw("PanelsHeight"), 9);

    // With saveSetup off, 1210 + 7 would pick mode 7, yet the stored view stays at the earlier 4.
    host.settings.saveSetup = 0;
    WithPanel(40, 10, [&](VFilePanel& panel) { panel.OnCommand(1210 + 7); });
    EXPECT_EQ(Dw("LeftPanelView"), 4);
}

// Ctrl+F3-F9 ask the controller to sort this side's panel (the left
// panel's commands are 10 above the right one's); Ctrl+F10 reverses and
// Alt+Shift+F1-F10 choose the view mode here.
TEST_F(FilePanelSettingsTest, SortAndViewKeys)
{
    // first is the lowest sort command of the side that the panel stands on.
    struct Side {
        VRec rect;
        int first;
    };
    for (Side side : { Side { VRec(0, 0, 40, 10), 1040 }, Side { VRec(40, 0, 40, 10), 1030 } }) {
        // The owner records the commands the panel posts instead of acting on them.
        uitest::TestWindow owner(nullptr);
        WithPanel(
            80, 10,
            [&](VFilePanel& panel) {
                panel.SetOwner(&owner);
                for (int number = 3; number <= 9; ++number)
                    EXPECT_EQ(panel.OnKey(FKey(number, kCtrl)), 0);
                // For the left side, Ctrl+F3 to F8 post 1041 to 1046 and Ctrl+F9 posts 1040
                // itself.
                EXPECT_EQ(owner.commands,
                    (std::vector<int> { side.first + 1, side.first + 2, side.first + 3,
                        side.first + 4, side.first + 5, side.first + 6, side.first }));
                EXPECT_EQ(panel.SortMode(), 1) << "the controller decides";
                panel.OnKey(FKey(10, kCtrl));
                EXPECT_TRUE(panel.Reversed());
                panel.OnKey(FKey(2, kAltShift));
                // Alt+Shift+F2 gives mode 2. F10 gives mode 0, because the modes run 0 to 9.
                EXPECT_EQ(panel.ViewModeIndex(), 2);
                panel.OnKey(FKey(10, kAltShift));
                EXPECT_EQ(panel.ViewModeIndex(), 0);
            },
            side.rect);
    }
}

// The menu bar of the test: each side's panel menu with its view and sort
// submenus.
constexpr const char* kMenuLanguage = R"(
strings
    1 "Test"
end
menu 1
    submenu 1001 "~Left"
        submenu 1103 "~View"
            item 1120 "0"
            item 1121 "1"
            item 1122 "2"
            item 1123 "3"
            item 1124 "4"
            item 1125 "5"
            item 1126 "6"
            item 1127 "7"
            item 1128 "8"
            item 1129 "9"
        end
        submenu 1106 "~Sort"
            item 1040 "0"
            item 1041 "1"
            item 1042 "2"
            item 1043 "3"
            item 1044 "4"
            item 1045 "5"
            item 1046 "6"
            item 1047 "7"
            item 1048 "8"
            item 1049 "9"
            item 1108 "~Reverse"
        end
    end
    submenu 1005 "~Right"
        submenu 1104 "~View"
            item 1110 "0"
            item 1111 "1"
            item 1112 "2"
            item 1113 "3"
            item 1114 "4"
            item 1115 "5"
            item 1116 "6"
            item 1117 "7"
            item 1118 "8"
            item 1119 "9"
        end
        submenu 1105 "~Sort"
            item 1030 "0"
            item 1031 "1"
            item 1032 "2"
            item 1033 "3"
            item 1034 "4"
            item 1035 "5"
            item 1036 "6"
            item 1037 "7"
            item 1038 "8"
            item 1039 "9"
            item 1107 "~Reverse"
        end
    end
end
)";

// "1" for each checked item of the values from `first` on, else "0".
std::string Checks(VMenu* bar, uint32_t menu, uint32_t submenu, uint32_t first, int count)
{
    // Each level is found by its command number from kMenuLanguage: the side's menu first, then
    // its View or Sort submenu.
    VMenu* panelMenu = bar->FindItem(menu)->submenu.get();
    VMenu* items = panelMenu->FindItem(submenu)->submenu.get();
    std::string marks;
    for (int i = 0; i < count; ++i)
        marks += (items->GetItemFlags(first + i) & VMenu::kItemChecked) ? '1' : '0';
    return marks;
}

TEST_F(FilePanelSettingsTest, CheckMarksInTheMenuBar)
{
    // The scope keeps the parsed menu text loaded; its Module() feeds CreateFromResource.
    uitest::LanguageScope menus(uitest::LanguageScope::FromText(kMenuLanguage));
    WithPanel(80, 10, [&](VFilePanel& left) {
        VMenu bar;
        ASSERT_EQ(bar.CreateFromResource(1, VRec(0, 0, 80, 1), nullptr, 0, menus.Module()), 0);
        // Setting host.menuBar lets the focused panel mark the bar. It is cleared before the bar
        // is destroyed.
        host.menuBar = &bar;
        left.SetFocus(1);
        // With no stored keys, the left panel checks view 1 and sort 1 and leaves Reverse
        // unchecked.
        EXPECT_EQ(Checks(&bar, 1001, 1103, 1120, 10), "0100000000");
        EXPECT_EQ(Checks(&bar, 1001, 1106, 1040, 10), "0100000000");
        EXPECT_EQ(Checks(&bar, 1001, 1106, 1108, 1), "0");
        // The marks follow these commands without refocusing: sort 6, reversed, view 9. The right
        // side's sort menu stays unmarked.
        left.OnCommand(1030 + 6);
        left.OnCommand(1107);
        left.OnCommand(1210 + 9);
        EXPECT_EQ(Checks(&bar, 1001, 1106, 1040, 10), "0000001000");
        EXPECT_EQ(Checks(&bar, 1001, 1106, 1108, 1), "1");
        EXPECT_EQ(Checks(&bar, 1001, 1103, 1120, 10), "0000000001");
        EXPECT_EQ(Checks(&bar, 1005, 1105, 1030, 10), "0000000000") << "the right side's";

        // A second panel at x = 40 is created directly. Focusing it marks the Right submenus with
        // its own defaults.
        VFilePanel right;
        right.Create("", VRec(40, 0, 40, 10), nullptr, 0, 0);
        right.SetFocus(1);
        EXPECT_EQ(Checks(&bar, 1005, 1105, 1030, 10), "0100000000");
        EXPECT_EQ(Checks(&bar, 1005, 1104, 1110, 10), "0100000000");
        right.Destroy();
        host.menuBar = nullptr;
        bar.Destroy();
    });
}

} // namespace
