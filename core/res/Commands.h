// Command numbers: what menu items, keys and dialogs hand to OnCommand, and
// where the controller sends each one.
//
// The numbers are also the contract with the language files: the items of
// the menu bar (menu 1) carry them. Each line of the list below names one
// command, or a run of consecutive ones, once: its number, how many there
// are, who carries it out and, for a panel side, what the panel receives.
// Adding a command is one line here plus its handler; the dispatcher, the
// key tables and the tests all read this list.
#pragma once

#include "vantor/CodePage.h"

#include <cstdint>

// Who carries out a command that reaches the controller.
enum class CommandRoute : uint8_t {
    ActivePanel, // passed on unchanged to the active panel
    LeftPanel, // sent to the left panel, shifted (see below)
    RightPanel, // sent to the right panel, shifted
    Controller, // the controller's own
    Later, // of a subsystem not built yet: the controller says so
    Own, // a window's own, sent to itself; the controller does not take it
};

// clang-format off
#define VANTOR_COMMANDS(X)                                                      \
    /* name                 number  count  route        shift */                \
    X(kCmdViewFile,          1006,    1,   ActivePanel,   0)                    \
    X(kCmdEditFile,          1007,    1,   ActivePanel,   0)                    \
    X(kCmdCopy,              1008,    1,   ActivePanel,   0)                    \
    X(kCmdMove,              1009,    1,   ActivePanel,   0)                    \
    X(kCmdMakeDirectory,     1010,    1,   ActivePanel,   0)                    \
    X(kCmdDelete,            1011,    1,   ActivePanel,   0)                    \
    X(kCmdUserMenu,          1012,    1,   Controller,    0)                    \
    X(kCmdAbout,             1013,    1,   Controller,    0)                    \
    X(kCmdExit,              1014,    1,   Controller,    0)                    \
    /* Sort modes 0-9; the panel sorts by 1030 + mode. */                       \
    X(kCmdSort,              1030,   10,   RightPanel,    0)                    \
    X(kCmdSortLeft,          1040,   10,   LeftPanel,   -10)                    \
    X(kCmdRereadLeft,        1050,    1,   LeftPanel,     1)                    \
    X(kCmdReread,            1051,    1,   RightPanel,    0)                    \
    X(kCmdSelect,            1052,    1,   ActivePanel,   0)                    \
    X(kCmdUnselect,          1053,    1,   ActivePanel,   0)                    \
    X(kCmdInvertSelection,   1054,    1,   ActivePanel,   0)                    \
    X(kCmdSwapPanels,        1055,    1,   Controller,    0)                    \
    X(kCmdPanelsOnOff,       1056,    1,   Controller,    0)                    \
    X(kCmdCompare,           1057,    1,   ActivePanel,   0)                    \
    X(kCmdViewAssociations,  1058,    1,   Controller,    0)                    \
    X(kCmdEditAssociations,  1059,    1,   Controller,    0)                    \
    X(kCmdFileAssociations,  1060,    1,   Controller,    0)                    \
    X(kCmdScreenSaver,       1061,    1,   Controller,    0)                    \
    X(kCmdConfirmations,     1066,    1,   Controller,    0)                    \
    X(kCmdCalculateSizes,    1067,    1,   ActivePanel,   0)                    \
    X(kCmdInterface,         1076,    1,   Controller,    0)                    \
    X(kCmdPanelSettings,     1077,    1,   Controller,    0)                    \
    X(kCmdCommandsMenu,      1079,    1,   Controller,    0)                    \
    X(kCmdSystemSettings,    1080,    1,   Controller,    0)                    \
    X(kCmdLanguage,          1087,    1,   Controller,    0)                    \
    X(kCmdLeftDiskMenu,      1101,    1,   Controller,    0)                    \
    X(kCmdRightDiskMenu,     1102,    1,   Controller,    0)                    \
    X(kCmdEditByName,        1103,    1,   Own,           0)                    \
    X(kCmdViewByName,        1104,    1,   Own,           0)                    \
    X(kCmdReverse,           1107,    1,   RightPanel,    0)                    \
    X(kCmdReverseLeft,       1108,    1,   LeftPanel,    -1)                    \
    /* View modes 0-9; the panel shows mode n for 1210 + n. */                  \
    X(kCmdViewModeRight,     1110,   10,   RightPanel,  100)                    \
    X(kCmdViewModeLeft,      1120,   10,   LeftPanel,    90)                    \
    /* One palette entry each (see kColourCommands). */                         \
    X(kCmdColourFirst,       1144,    5,   Controller,    0)                    \
    /* A colour chooser tells its dialog that it moved. */                      \
    X(kCmdColourMoved,       1151,    1,   Own,           0)                    \
    X(kCmdColourSecond,      1152,   32,   Controller,    0)                    \
    X(kCmdDefaultPalette,    1184,    1,   Controller,    0)                    \
    X(kCmdHistoryMenu,       1185,    1,   Controller,    0)                    \
    X(kCmdHighlighting,      1186,    1,   Controller,    0)                    \
    X(kCmdAttributes,        1194,    1,   ActivePanel,   0)                    \
    X(kCmdMoveInPlace,       1195,    1,   Own,           0)                    \
    X(kCmdCopyInPlace,       1196,    1,   Own,           0)                    \
    X(kCmdStoreSettings,     1198,    1,   Controller,    0)                    \
    X(kCmdColourSchemes,     1199,    1,   Controller,    0)                    \
    X(kCmdEditViewMode,      1210,   10,   Controller,    0)                    \
    /* What a panel receives for a view mode: 1210 + mode. */                   \
    X(kCmdViewMode,          1210,   10,   Own,           0)                    \
    /* The editor's own (it closes with kCmdExit). */                           \
    X(kCmdEditorSave,        1096,    1,   Own,           0)                    \
    X(kCmdEditorSaveAs,      1097,    1,   Own,           0)                    \
    X(kCmdEditorCodePage,    1098,    1,   Own,           0)                    \
    X(kCmdEditorSearch,      1099,    1,   Own,           0)                    \
    X(kCmdEditorSearchBack,  1100,    1,   Own,           0)                    \
    X(kCmdEditorSearchNext,  1101,    1,   Own,           0)                    \
    X(kCmdEditorReplace,     1102,    1,   Own,           0)
// clang-format on

#define VANTOR_COMMAND_NAME(name, number, count, route, shift) name = number,
enum Command : int { VANTOR_COMMANDS(VANTOR_COMMAND_NAME) };
#undef VANTOR_COMMAND_NAME

// One line of the list: commands first..last.
struct CommandRange {
    int first;
    int last;
    CommandRoute route;
    // Added to the number before a side's panel receives it.
    int shift;

    constexpr bool Holds(int code) const { return code >= first && code <= last; }
};

#define VANTOR_COMMAND_RANGE(name, number, count, route, shift)                                    \
    CommandRange { number, number + (count)-1, CommandRoute::route, shift },
inline constexpr CommandRange kCommandTable[] = { VANTOR_COMMANDS(VANTOR_COMMAND_RANGE) };
#undef VANTOR_COMMAND_RANGE

// Two lines of the controller's never share a number.
constexpr bool RoutesAreDistinct()
{
    for (const CommandRange& a : kCommandTable) {
        for (const CommandRange& b : kCommandTable) {
            bool routed = a.route != CommandRoute::Own && b.route != CommandRoute::Own;
            if (&a != &b && routed && a.first <= b.last && b.first <= a.last)
                return false;
        }
    }
    return true;
}
static_assert(RoutesAreDistinct(), "two lines of the command list claim the same number");

// The line that tells the controller what to do with `code`, or null for a
// number it does not know (which goes on to its owner). Windows' own
// commands are not looked up: their numbers may mean something else to
// the controller.
constexpr const CommandRange* FindCommand(int code)
{
    for (const CommandRange& range : kCommandTable) {
        if (range.route != CommandRoute::Own && range.Holds(code))
            return &range;
    }
    return nullptr;
}

// The palette entry each colour command lets the user choose.
struct ColourCommand {
    int command;
    PaletteEntry entry;
};

// clang-format off
inline constexpr ColourCommand kColourCommands[kPaletteSize] = {
    { 1152, kPalMenu },           { 1153, kPalMenuHotKey },          { 1154, kPalMenuDimmed },
    { 1155, kPalMenuCursor },     { 1156, kPalMenuCursorHotKey },    { 1167, kPalDialog },
    { 1168, kPalDialogFrame },    { 1175, kPalCheckBox },            { 1176, kPalCheckBoxHotKey },
    { 1169, kPalButton },         { 1170, kPalButtonHotKey },        { 1171, kPalButtonFocused },
    { 1172, kPalButtonFocusedHotKey }, { 1173, kPalEdit },           { 1174, kPalEditMarked },
    { 1166, kPalMessageBox },     { 1165, kPalMessageBoxFrame },     { 1157, kPalPanel },
    { 1158, kPalPanelFrame },     { 1148, kPalPrompt },              { 1164, kPalPromptMarked },
    { 1159, kPalPanelCursor },    { 1160, kPalPanelSelected },       { 1161, kPalPanelSelectedCursor },
    { 1162, kPalPanelHeader },    { 1145, kPalClock },               { 1177, kPalProgressEmpty },
    { 1178, kPalProgressFilled }, { 1179, kPalEditorStatus },        { 1147, kPalEditorText },
    { 1180, kPalEditorBlock },    { 1144, kPalKeyBarLabel },         { 1163, kPalKeyBarNumber },
    { 1146, kPalViewerText },     { 1181, kPalViewerStatus },        { 1182, kPalViewerMarker },
    { 1183, kPalViewerFound },
};
// clang-format on

constexpr bool IsColourCommand(int code)
{
    for (const ColourCommand& colour : kColourCommands) {
        if (colour.command == code)
            return true;
    }
    return false;
}
