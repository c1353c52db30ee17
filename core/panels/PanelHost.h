// What the file panels need from the application around them.
//
// The controller (the command prompt) implements PanelHost and registers
// itself when it is created; panels reach it through PanelHost::Get(). With
// no host registered (tests, or before the controller exists) panels keep
// the default settings and do without a command line and a menu bar.
#pragma once

#include "vantor/Cfg.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class VFilePanel;
class VPanel;
class VMenu;

// One view mode: which fields a row has, how many panel columns, the widths.
// Kept as the 20 bytes of "ViewMode0".."ViewMode9".
struct ViewMode {
    uint32_t columns = 0; // column bits, see ViewColumn
    uint8_t panelColumns = 1; // side-by-side columns of rows
    uint8_t widths[12] = {}; // width of the field of column bit 0..11; 0 = automatic
    uint8_t reserved[3] = {};
};
static_assert(sizeof(ViewMode) == 20);

namespace ViewColumn {
inline constexpr uint32_t Name = 0x001;
inline constexpr uint32_t Size = 0x002;
inline constexpr uint32_t Attributes = 0x004;
inline constexpr uint32_t Time = 0x008;
inline constexpr uint32_t Date = 0x010;
inline constexpr uint32_t CreationTime = 0x020;
inline constexpr uint32_t CreationDate = 0x040;
inline constexpr uint32_t AccessTime = 0x080;
inline constexpr uint32_t AccessDate = 0x100;
inline constexpr uint32_t PackedSize = 0x200;
inline constexpr uint32_t Description = 0x400;
inline constexpr uint32_t PlainName = 0x800;
} // namespace ViewColumn

// The view mode used when "ViewMode<k>" is missing or damaged.
ViewMode DefaultViewMode(int k);

// A highlighting rule: names matching `mask` (upper case, a MatchMask list)
// whose attributes meet all seven conditions get `colour` and `prefix`.
struct HighlightEntry {
    enum Condition : uint8_t { Clear = 0, Set = 1, Either = 2 };
    // Conditions in this order: archive, read-only, hidden, directory,
    // system, compressed, encrypted.
    static constexpr int kConditions = 7;

    std::string mask;
    uint8_t colour = 0; // 0: the panel's normal colour
    std::array<uint8_t, kConditions> conditions { Either, Either, Either, Either, Either, Either,
        Either };
    uint8_t prefix = 0; // character written before the name; 0 for none
};

// An association: names matching `mask` (upper case) run `command`.
struct AssocEntry {
    std::string mask;
    std::string command;
};

// The settings the controller holds and the panels read.
struct PanelSettings {
    int showHidden = 0;
    int highlight = 1;
    int showTitles = 1;
    int showInfo = 1;
    int showSort = 1;
    int selectFolders = 0;
    int pauseAfterCalc = 1;
    int deleteFile = 1;
    int deleteSelected = 1;
    int deleteDirs = 1;
    int deleteReadOnly = 1;
    int saveSetup = 1;
    std::array<ViewMode, 10> viewModes;
    std::vector<HighlightEntry> highlights;
    std::vector<AssocEntry> viewAssoc;
    std::vector<AssocEntry> editAssoc;
    std::vector<AssocEntry> fileAssoc;

    PanelSettings();
};

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // The registered host, or null.
    static PanelHost* Get();
    static void Set(PanelHost* host);
    // The registered host's settings, or the defaults when there is none.
    static const PanelSettings& CurrentSettings();

    virtual const PanelSettings& Settings() const = 0;
    // Section "Panels", where panels keep their own values; may be null.
    virtual CfgHandle PanelsSection() const = 0;

    virtual VFilePanel* ActivePanel() const = 0;
    virtual void SetActivePanel(VFilePanel* panel) = 0;
    // `panel` is the active panel.
    bool IsActivePanel(const VPanel* panel) const;
    // Gives the keyboard focus back to the command line, which stays the
    // focused window while panels are active.
    virtual void FocusCommandLine() = 0;
    // The menu bar whose sort and view items the active panel marks; may be null.
    virtual VMenu* MenuBar() = 0;

    // The command line: the path shown before ">" (512 bytes, also lent out
    // as a scratch buffer), the text typed, its cursor, and running it.
    virtual char* PromptPath() = 0;
    virtual void SetPromptPath(const char* path) = 0;
    virtual std::string PromptText() const = 0;
    virtual void SetPromptText(const char* text) = 0;
    virtual int PromptCursor() const = 0;
    virtual void SetPromptCursor(int index) = 0;
    virtual int RunPrompt() = 0;

    // The built-in viewer and editor on a local file; each runs modally and
    // returns when closed: 0, the editor 2 when it saved the file, -1 when
    // nothing was shown. Until they are built, these say so in a message
    // box and return -1.
    virtual int ViewFile(const char* path);
    virtual int EditFile(const char* path);
    // The registered host's viewer and editor, or the defaults.
    static int View(const char* path);
    static int Edit(const char* path);
};
