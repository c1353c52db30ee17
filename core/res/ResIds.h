// The numbers of the strings, dialogs and menus the program loads from the
// language files, each named once.
//
// Code loads resources by these names only, so a mistyped one does not
// compile, and the language-file test checks that every Lang*.lng defines
// every number listed here. A subsystem adds its resources as lines of its
// own group; a line may name a run of consecutive strings.
#pragma once

// clang-format off
#define VANTOR_STRINGS(X)                                                       \
    /* name                          number  count */                           \
    X(kStrLanguageName,                 1,     1)                               \
    /* Message box buttons. */                                                  \
    X(kStrButtonOk,                   100,     1)                               \
    X(kStrButtonCancel,               101,     1)                               \
    X(kStrButtonRetry,                102,     1)                               \
    X(kStrButtonAbort,                103,     1)                               \
    X(kStrButtonIgnore,               104,     1)                               \
    X(kStrButtonClose,                105,     1)                               \
    X(kStrButtonYes,                  106,     1)                               \
    X(kStrButtonNo,                   107,     1)                               \
    X(kStrButtonContinue,             108,     1)                               \
    X(kStrButtonTryAgain,             109,     1)                               \
    X(kStrButtonSkip,                 110,     1)                               \
    X(kStrButtonHelp,                 111,     1)                               \
    X(kStrButtonAll,                  115,     1)                               \
    X(kStrButtonSkipAll,              116,     1)                               \
    /* Desktop. */                                                              \
    X(kStrExitTitle,                 1009,     1)                               \
    X(kStrExitQuestion,              1010,     1)                               \
    X(kStrWindowListTitle,           1149,     1)                               \
    /* File panels. */                                                          \
    X(kStrSelectedLine,              1000,     1)                               \
    X(kStrTotalsLine,                1001,     1)                               \
    X(kStrDirectoryMarker,           1002,     1)                               \
    X(kStrParentMarker,              1003,     1)                               \
    X(kStrHeaderName,                1004,     1)                               \
    X(kStrHeaderSize,                1005,     1)                               \
    X(kStrHeaderAccessTime,          1006,     1)                               \
    X(kStrHeaderCreationTime,        1007,     1)                               \
    X(kStrHeaderTime,                1008,     1)                               \
    X(kStrHeaderAccessDate,          1012,     1)                               \
    X(kStrHeaderCreationDate,        1013,     1)                               \
    X(kStrHeaderDate,                1014,     1)                               \
    X(kStrHeaderPlainName,           1038,     1)                               \
    X(kStrHeaderPacked,              1039,     1)                               \
    X(kStrHeaderDescription,         1040,     1)                               \
    X(kStrHeaderAttributes,          1041,     1)                               \
    X(kStrSearchLabel,               1148,     1)                               \
    X(kStrDeleteSelectedQuestion,    1156,     1)                               \
    /* Local files, copy and move (module 0). */                                \
    X(kStrReadOnlyQuestion,          1015,     1)                               \
    X(kStrNonEmptyQuestion,          1016,     1)                               \
    X(kStrJobsRunningQuestion,       1018,     1)                               \
    X(kStrKeyBarPlain,               1020,     1)                               \
    X(kStrKeyBarCtrl,                1021,     1)                               \
    X(kStrKeyBarAlt,                 1022,     1)                               \
    X(kStrKeyBarShift,               1023,     1)                               \
    X(kStrKeyBarAltShift,            1024,     1)                               \
    X(kStrUnknownError,              1100,     1)                               \
    /* One sentence per error code with a text of its own. */                   \
    X(kStrErrorTexts,                1101,    47)                               \
    X(kStrOverwriteQuestion,         1150,     1)                               \
    X(kStrWaitingForJobs,            1159,     1)                               \
    X(kStrCopyOntoItself,            1200,     1)                               \
    X(kStrCopyIntoItself,            1201,     1)                               \
    X(kStrCopyMetAgain,              1202,     1)                               \
    X(kStrCopyBitsNotSet,            1203,     1)                               \
    X(kStrChangedWhileCopied,        1204,     1)                               \
    X(kStrChangedWhileMoved,         1205,     1)                               \
    X(kStrChangedCopyKept,           1210,     1)                               \
    /* Controller. */                                                           \
    X(kStrDiskMenuTitle,             1011,     1)                               \
    X(kStrHistoryTitle,              1042,     1)                               \
    X(kStrCommandsTitle,             1045,     1)                               \
    X(kStrStoreQuestion,             1157,     1)                               \
    X(kStrNotAvailable,              1162,     1)                               \
    X(kStrSettingsNoticeTitle,       1170,     1)                               \
    /* File panels. */                                                          \
    X(kStrNothingOpens,              1400,     1)                               \
    X(kStrNoPluginCommands,          1401,     1)                               \
    /* Settings. */                                                             \
    X(kStrLanguageTitle,             1017,     1)                               \
    X(kStrNumberRange,               1300,     1)                               \
    X(kStrNoColumns,                 1301,     1)                               \
    /* User menu. */                                                            \
    X(kStrUserMenuTitle,             1158,     1)                               \
    X(kStrUserMenuHint,              1160,     1)                               \
    X(kStrUserMenuDelete,            1161,     1)                               \
    /* Highlighting, associations and colour schemes. */                        \
    X(kStrHighlightTitle,            1043,     1)                               \
    X(kStrTableMenuHint,             1044,     1)                               \
    X(kStrViewAssocTitle,            1151,     1)                               \
    X(kStrEditAssocTitle,            1152,     1)                               \
    X(kStrFileAssocTitle,            1153,     1)                               \
    X(kStrSchemesTitle,              1154,     1)                               \
    X(kStrSchemesHint,               1155,     1)                               \
    /* Viewer (the search texts also for the editor). */                        \
    X(kStrTextNotFound,               112,     1)                               \
    X(kStrCodePageUnknown,            114,     1)                               \
    X(kStrViewerKeyBarPlain,         1027,     1)                               \
    X(kStrViewerKeyBarShift,         1029,     1)                               \
    X(kStrViewerKeyBarAlt,           1030,     1)                               \
    /* Editor. */                                                               \
    X(kStrEditorKeyBarPlain,         1031,     1)                               \
    X(kStrEditorKeyBarShift,         1033,     1)                               \
    X(kStrEditorKeyBarAlt,           1034,     1)                               \
    X(kStrEditorSaveQuestion,        1035,     1)                               \
    X(kStrEditorReplaceQuestion,     1036,     1)                               \
    /* Archive plug-ins. */                                                     \
    X(kStrArchiveAddOnlyAtRoot,      1037,     1)

// Strings a language may leave out: a missing one leaves its place empty.
#define VANTOR_OPTIONAL_STRINGS(X)                                              \
    X(kStrKeyBarCtrlShift,           1025,     1)                               \
    X(kStrKeyBarCtrlAlt,             1026,     1)

// Each dialog entry gives a name and a number and no count, since a dialog is a single resource.
// The list is expanded twice below: into the DialogId enum and into kRequiredDialogs, which the
// language-file test loads from every Lang*.lng. Entries are grouped by subsystem rather than
// sorted, so a new number has to be checked against the whole list; a duplicate would still
// compile, because enumerators may share a value.
#define VANTOR_DIALOGS(X)                                                       \
    /* name                          number */                                  \
    X(kDlgColour,                     124)                                      \
    /* File panels. */                                                          \
    X(kDlgMakeDirectory,              103)                                      \
    X(kDlgDeleteOne,                  105)                                      \
    X(kDlgDeleteMany,                 106)                                      \
    X(kDlgSelect,                     108)                                      \
    X(kDlgUnselect,                   109)                                      \
    X(kDlgFolderSizes,                114)                                      \
    X(kDlgCopy,                       115)                                      \
    X(kDlgMove,                       117)                                      \
    X(kDlgEditByName,                 121)                                      \
    X(kDlgViewByName,                 122)                                      \
    X(kDlgAttributes,                 126)                                      \
    X(kDlgManyAttributes,             127)                                      \
    /* Local files, copy and move (module 0). */                                \
    X(kDlgDeleteProgress,             107)                                      \
    X(kDlgCopyProgress,               116)                                      \
    X(kDlgMoveProgress,               118)                                      \
    /* Viewer (the search dialog also for the editor). */                       \
    X(kDlgSearch,                     100)                                      \
    X(kDlgCodePage,                   101)                                      \
    X(kDlgGoTo,                       102)                                      \
    X(kDlgSearchProgress,             133)                                      \
    /* Settings. */                                                             \
    X(kDlgConfirmations,              110)                                      \
    X(kDlgPanelOptions,               111)                                      \
    X(kDlgInterface,                  112)                                      \
    X(kDlgSystemSettings,             113)                                      \
    X(kDlgViewMode,                   123)                                      \
    /* Editor. */                                                               \
    X(kDlgSaveAs,                     119)                                      \
    X(kDlgReplace,                    120)                                      \
    X(kDlgAbout,                      104)                                      \
    /* User menu. */                                                            \
    X(kDlgUserAdd,                    130)                                      \
    X(kDlgUserSubmenu,                131)                                      \
    X(kDlgUserItem,                   132)                                      \
    /* Highlighting, associations and colour schemes. */                        \
    X(kDlgHighlight,                  125)                                      \
    X(kDlgAssociation,                128)                                      \
    X(kDlgNewScheme,                  129)

// Only the menu bar, number 1. The language-file test loads it from every file and walks it for
// the panel submenus and for the commands its items send.
#define VANTOR_MENUS(X)                                                         \
    X(kMenuBar,                         1)
// clang-format on

#define VANTOR_RES_NAME(name, number, ...) name = number,
// VANTOR_RES_NAME takes the name and the number and swallows any further fields, so the same macro
// serves three-field string entries and two-field dialog and menu entries. X(kStrErrorTexts, 1101,
// 47) becomes kStrErrorTexts = 1101: only the first string of a run gets a name. The optional
// strings are named as well, so code can load them by name even though no file has to define them.
enum StringId : int { VANTOR_STRINGS(VANTOR_RES_NAME) VANTOR_OPTIONAL_STRINGS(VANTOR_RES_NAME) };
// One enumerator per dialog entry, valued at its number; kDlgCopy, for example, is 115.
enum DialogId : int { VANTOR_DIALOGS(VANTOR_RES_NAME) };
// The single enumerator kMenuBar = 1.
enum MenuId : int { VANTOR_MENUS(VANTOR_RES_NAME) };
#undef VANTOR_RES_NAME

// Values of items of the menu bar that hold submenus the panels mark their
// modes in. They are item values, not commands.
enum MenuBarItem : int {
    // Values of items inside the menu bar, found by searching its items, not resource numbers:
    // this 1001 and kStrSelectedLine's 1001 are looked up in different places and do not clash.
    kMenuItemLeftPanel = 1001,
    // The right panel's item; like the left one, its submenu holds that panel's view and sort
    // submenus.
    kMenuItemRightPanel = 1005,
    // The view submenus are found inside the panel items' submenus, and the test requires each of
    // them to hold ten view-mode commands.
    kMenuItemLeftView = 1103,
    kMenuItemRightView = 1104,
    // The sort pair runs the other way from the view pair: 1105 is the right panel's and 1106 the
    // left's.
    kMenuItemRightSort = 1105,
    kMenuItemLeftSort = 1106,
};

// A run of strings every language file must define.
struct ResStringRun {
    // The first string number of the run.
    int first;
    // How many consecutive numbers the run covers: first up to first + count - 1, so {1101, 47}
    // ends at 1147. A single string has a count of 1.
    int count;
};
// Needs all three fields, so it is applied to VANTOR_STRINGS only; the optional strings never
// enter kRequiredStrings, and a language may leave them out.
#define VANTOR_RES_RUN(name, number, count) ResStringRun { number, count },
// One run per string entry, in list order; the test loads every number of every run.
inline constexpr ResStringRun kRequiredStrings[] = { VANTOR_STRINGS(VANTOR_RES_RUN) };
#undef VANTOR_RES_RUN

// Takes exactly a name and a number, which matches the two-field dialog and menu entries; a
// three-field string entry would not fit it.
#define VANTOR_RES_NUMBER(name, number) number,
// Every dialog number, each of which every Lang*.lng must define.
inline constexpr int kRequiredDialogs[] = { VANTOR_DIALOGS(VANTOR_RES_NUMBER) };
// Only the menu bar's number.
inline constexpr int kRequiredMenus[] = { VANTOR_MENUS(VANTOR_RES_NUMBER) };
#undef VANTOR_RES_NUMBER
