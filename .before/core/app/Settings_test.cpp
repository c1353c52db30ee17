// The settings and tables the controller loads and stores: defaults, the
// stored layout of each value, and values that are damaged.
#include "app/AppSettings.h"
#include "app/AppTestSupport.h"
#include "app/Associations.h"
#include "app/Highlights.h"
#include "vantor/CodePage.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Everything comes from ConfigTest; the tests call its Reopen between storing values and reading
// them back.
class SettingsTest : public ConfigTest { };

// A non-zero result from the query is shown as "<missing>", which no stored text in these tests
// equals.
std::string Text(CfgHandle section, const char* name)
{
    char buffer[600] = "";
    if (CfgQuerySz(section, name, buffer, sizeof buffer) != 0)
        return "<missing>";
    return buffer;
}

int32_t Number(CfgHandle section, const char* name)
{
    // Starts at -12345 so that a query that leaves the value unwritten shows up instead of passing
    // as a plausible setting.
    int32_t value = -12345;
    CfgQueryDw(section, name, &value);
    return value;
}

// A section with no values must give the defaults of every switch and the scheme name "Colors".
TEST_F(SettingsTest, WithoutStoredValuesEverySwitchHasItsDefault)
{
    OpenSection empty("Empty");
    InterfaceSettings interface;
    interface.Load(empty);
    EXPECT_EQ(interface.showMenu, 1);
    EXPECT_EQ(interface.showKeyBar, 1);
    EXPECT_EQ(interface.showClock, 1);
    EXPECT_EQ(interface.escSwitch, 0);
    EXPECT_EQ(interface.captureOutput, 1);
    PanelSettings panels;
    LoadPanelOptions(empty, panels);
    LoadDeleteConfirmations(empty, panels);
    EXPECT_EQ(panels.showHidden, 0);
    EXPECT_EQ(panels.highlight, 1);
    EXPECT_EQ(panels.selectFolders, 0);
    EXPECT_EQ(panels.pauseAfterCalc, 1);
    EXPECT_EQ(panels.deleteReadOnly, 1);
    EXPECT_EQ(LoadSchemeName(empty), "Colors");
}

TEST_F(SettingsTest, SwitchesAreStoredUnderTheirKeys)
{
    InterfaceSettings interface;
    interface.escSwitch = 1;
    interface.captureOutput = 0;
    PanelSettings panels;
    panels.showHidden = 1;
    panels.deleteReadOnly = 0;
    {
        OpenSection section("Interface");
        interface.Store(section);
        OpenSection panelSection("Panels");
        StorePanelOptions(panelSection, panels);
        OpenSection confirmations("Confirmations");
        StoreDeleteConfirmations(confirmations, panels);
    }
    Reopen();
    OpenSection section("Interface");
    EXPECT_EQ(Number(section, "EscSwitch"), 1);
    EXPECT_EQ(Number(section, "CaptureOutput"), 0);
    // ShowMenu was not changed, yet it is stored too, with its default.
    EXPECT_EQ(Number(section, "ShowMenu"), 1);
    OpenSection panelSection("Panels");
    EXPECT_EQ(Number(panelSection, "ShowHidden"), 1);
    EXPECT_EQ(Number(panelSection, "PauseAfterCalc"), 1);
    OpenSection confirmations("Confirmations");
    EXPECT_EQ(Number(confirmations, "DeleteRO"), 0);
    EXPECT_EQ(Number(confirmations, "DeleteFile"), 1);
    PanelSettings loaded;
    LoadPanelOptions(panelSection, loaded);
    LoadDeleteConfirmations(confirmations, loaded);
    EXPECT_EQ(loaded.showHidden, 1);
    EXPECT_EQ(loaded.deleteReadOnly, 0);
}

// Mode 3 is customised and must survive; modes 1, 2, 4, 5 and 6 are overwritten with damaged
// values (too short, seven columns, no columns, an unknown bit, a number instead of bytes) and
// must come back as their defaults, as must the untouched ones.
TEST_F(SettingsTest, ViewModesRoundTripAndDamagedOnesFallBackToTheirDefaults)
{
    PanelSettings settings;
    settings.viewModes[3].panelColumns = 4;
    settings.viewModes[3].widths[0] = 17;
    {
        OpenSection section("Panels");
        StoreViewModes(section, settings);
        uint8_t tooShort[5] = { 1, 0, 0, 0, 1 };
        CfgSetBytes(section, "ViewMode1", tooShort, sizeof tooShort);
        ViewMode sevenColumns = DefaultViewMode(2);
        sevenColumns.panelColumns = 7;
        CfgSetBytes(section, "ViewMode2", &sevenColumns, sizeof sevenColumns);
        ViewMode noColumns = DefaultViewMode(4);
        noColumns.columns = 0;
        CfgSetBytes(section, "ViewMode4", &noColumns, sizeof noColumns);
        ViewMode unknownBits = DefaultViewMode(5);
        unknownBits.columns |= 0x1000;
        CfgSetBytes(section, "ViewMode5", &unknownBits, sizeof unknownBits);
        CfgSetDw(section, "ViewMode6", 3);
    }
    Reopen();
    OpenSection section("Panels");
    PanelSettings loaded;
    // Cleared first, so that a default seen after loading comes from LoadViewModes and not from
    // the constructor.
    for (ViewMode& mode : loaded.viewModes)
        mode = ViewMode {};
    LoadViewModes(section, loaded);
    EXPECT_EQ(loaded.viewModes[3].panelColumns, 4);
    EXPECT_EQ(loaded.viewModes[3].widths[0], 17);
    for (int k : { 0, 1, 2, 4, 5, 6, 7, 8, 9 }) {
        ViewMode expected = DefaultViewMode(k);
        EXPECT_EQ(std::memcmp(&loaded.viewModes[k], &expected, sizeof expected), 0) << k;
    }
}

TEST_F(SettingsTest, ThePaletteComesFromTheSchemeOverTheDefaults)
{
    // The pointer is the live palette: writing through it changes what StorePalette stores, and
    // ColDefaultPalette and LoadPalette write into it.
    uint8_t* palette = ColGetPalette();
    ColDefaultPalette();
    uint8_t defaults[kPaletteSize];
    std::memcpy(defaults, palette, kPaletteSize);
    OpenSection scheme("Colors");
    // Only entry 19 differs from the defaults, so entry 18 checks that the rest comes through
    // unchanged.
    palette[19] = 0x1E;
    StorePalette(scheme);
    ColDefaultPalette();
    LoadPalette(scheme);
    EXPECT_EQ(palette[19], 0x1E);
    EXPECT_EQ(palette[18], defaults[18]);

    // A scheme with no stored palette, and then one whose value is a byte longer than
    // kPaletteSize, must both leave the defaults in place.
    OpenSection other("Other scheme");
    LoadPalette(other);
    EXPECT_EQ(std::memcmp(palette, defaults, kPaletteSize), 0);
    uint8_t tooLong[kPaletteSize + 1] = {};
    CfgSetBytes(other, "Default scheme", tooLong, sizeof tooLong);
    LoadPalette(other);
    EXPECT_EQ(std::memcmp(palette, defaults, kPaletteSize), 0);
}

TEST_F(SettingsTest, ALongSchemeNameCountsAsMissing)
{
    OpenSection main("Main");
    CfgSetSz(main, "Scheme", "Night");
    EXPECT_EQ(LoadSchemeName(main), "Night");
    CfgSetSz(main, "Scheme", std::string(30, 'x').c_str());
    // A 30-character name counts as missing, so the default "Colors" comes back.
    EXPECT_EQ(LoadSchemeName(main), "Colors");
}

// 0x2AAA holds 2 in each of its seven two-bit pairs, so every condition of the first built-in rule
// is "either".
TEST_F(SettingsTest, WithoutATableTheSchemeUsesTheTwoBuiltInRules)
{
    OpenSection scheme("Colors");
    std::vector<HighlightEntry> table = LoadHighlights(scheme);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].colour, 0x1A);
    EXPECT_EQ(table[0].prefix, 0);
    for (const char* mask : { "*.EXE", "*.BAT", "*.SH", "*.APPIMAGE", "*.RUN" })
        EXPECT_NE(table[0].mask.find(mask), std::string::npos) << mask;
    EXPECT_EQ(PackConditions(table[0]), 0x2AAAu);
    EXPECT_EQ(table[1].mask, "*");
    EXPECT_EQ(table[1].colour, 0x1F);
    EXPECT_EQ(table[1].prefix, '/');
    // Directory set, all others either.
    EXPECT_EQ(PackConditions(table[1]), 0x29AAu);
}

TEST_F(SettingsTest, HighlightConditionsPackSystemBeforeDirectory)
{
    HighlightEntry entry;
    // Bit 8 is the directory pair in the packed form but index 3 in the entry, so the two orders
    // differ here.
    UnpackConditions(0x100, entry);
    // Archive, read-only, hidden, directory, system, compressed, encrypted.
    EXPECT_EQ(entry.conditions, (std::array<uint8_t, 7> { 0, 0, 0, HighlightEntry::Set, 0, 0, 0 }));
    // Bit 6 is the system pair, which lands at index 4; the directory at index 3 reads as clear.
    UnpackConditions(0x40, entry);
    EXPECT_EQ(entry.conditions[4], HighlightEntry::Set);
    EXPECT_EQ(entry.conditions[3], HighlightEntry::Clear);
    // A pair holding 3 means nothing and reads as "either".
    UnpackConditions(0x3FFF, entry);
    for (uint8_t condition : entry.conditions)
        EXPECT_EQ(condition, HighlightEntry::Either);
}

TEST_F(SettingsTest, HighlightTablesRoundTripWithMasksInUpperCase)
{
    HighlightEntry hidden;
    hidden.mask = "*.bak,*~";
    hidden.colour = 0x18;
    hidden.prefix = '#';
    hidden.conditions[2] = HighlightEntry::Set;
    {
        OpenSection scheme("Night");
        StoreHighlights(scheme, { hidden });
    }
    Reopen();
    OpenSection scheme("Night");
    EXPECT_EQ(Text(scheme, "HMask0"), "*.bak,*~");
    // 0x2A9A holds 1 in bits 4 and 5, the hidden pair, with every other pair at 2.
    EXPECT_EQ(Number(scheme, "HAttr0"), 0x2A9A);
    std::vector<HighlightEntry> table = LoadHighlights(scheme);
    ASSERT_EQ(table.size(), 1u);
    // Stored as typed, the mask comes back upper-cased after loading.
    EXPECT_EQ(table[0].mask, "*.BAK,*~");
    EXPECT_EQ(table[0].colour, 0x18);
    EXPECT_EQ(table[0].prefix, '#');
    EXPECT_EQ(table[0].conditions, hidden.conditions);

    // An empty stored table stays empty; a missing prefix is none.
    CfgSetDw(scheme, "Highlights", 0);
    EXPECT_TRUE(LoadHighlights(scheme).empty());
    OpenSection partial("Partial");
    CfgSetDw(partial, "Highlights", 1);
    CfgSetSz(partial, "HMask0", "*");
    CfgSetDw(partial, "HColor0", 0x1234);
    table = LoadHighlights(partial);
    ASSERT_EQ(table.size(), 1u);
    // Only the low byte of the stored colour is kept: 0x1234 gives 0x34.
    EXPECT_EQ(table[0].colour, 0x34);
    EXPECT_EQ(table[0].prefix, 0);
}

TEST_F(SettingsTest, TheThreeAssociationTablesKeepTheirOwnKeys)
{
    struct Case {
        AssocKind kind;
        const char* count;
        const char* mask;
        const char* command;
    };
    const Case cases[] = {
        { AssocKind::View, "numViewAssoc", "ViewMask0", "ViewCmd0" },
        { AssocKind::Edit, "numEditAssoc", "EditMask0", "EditCmd0" },
        { AssocKind::File, "numFileAssoc", "FileMask0", "FileCmd0" },
    };
    {
        // All three tables go into one section; their key prefixes keep them apart.
        OpenSection section("Associations");
        for (const Case& c : cases)
            StoreAssociations(
                section, c.kind, { { "*.TXT", std::string("run ") + c.mask + " %F" } });
    }
    Reopen();
    OpenSection section("Associations");
    for (const Case& c : cases) {
        EXPECT_EQ(Number(section, c.count), 1);
        EXPECT_EQ(Text(section, c.mask), "*.TXT");
        EXPECT_EQ(Text(section, c.command), std::string("run ") + c.mask + " %F");
        std::vector<AssocEntry> table = LoadAssociations(section, c.kind);
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].command, std::string("run ") + c.mask + " %F");
    }
    // Nothing is associated by default; a mask typed in lower case matches
    // upper-cased names.
    OpenSection empty("Empty");
    EXPECT_TRUE(LoadAssociations(empty, AssocKind::View).empty());
    // The edit table is changed after Reopen, so this reads a value never written by
    // StoreAssociations.
    CfgSetDw(section, "numEditAssoc", 1);
    CfgSetSz(section, "EditMask0", "*.md");
    EXPECT_EQ(LoadAssociations(section, AssocKind::Edit)[0].mask, "*.MD");
}

} // namespace
