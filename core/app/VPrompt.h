// VPrompt: the command line at the bottom of the screen and, at the same
// time, the controller of the whole program.
//
// It owns the two file panels, the menu bar, the clock and the disk menu,
// holds the settings more than one part reads (it is the panels' PanelHost),
// keeps the command history, and is the focused window while no dialog or
// menu is open. Every key goes to the active panel first; what the panel
// leaves comes here, where it edits the line, runs it, lays the panels out
// or becomes a command number for OnCommand, the dispatcher.
//
// There is one controller for the whole run (Instance()); ThePrompt points
// to it from Create on.
#pragma once

#include "app/AppSettings.h"
#include "app/CommandHistory.h"
#include "app/ConfigSection.h"
#include "app/ScreenLayout.h"
#include "app/UserMenu.h"
#include "panels/PanelHost.h"
#include "ui/VClock.h"
#include "ui/VEdit.h"
#include "ui/VMenu.h"
#include "vantor/Export.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VFilePanel;
class VPanel;
struct Expansion;

class VPrompt : public VEdit, public PanelHost {
public:
    // The prompt path's storage, which panels also borrow as a scratch path.
    static constexpr int kPathSize = 512;

    VPrompt();
    ~VPrompt() override;

    static VPrompt& Instance();

    int Paint() override;
    // Stores the settings, takes the menu bar, the panels and itself off the
    // screen and unloads the modules; the panels are freed by ReleasePanels.
    int Destroy() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
    int OnCommand(int code) override;

    using VEdit::Create;
    // Loads the settings and builds the key bar, the command line, the two
    // panels, the menu bar and the clock on the desktop. 0.
    virtual int Create();
    // Where Create opens the panels instead of their stored directories: one
    // directory for the panel that becomes active (the other keeps its
    // own), or the left and the right one. None: both stored ones.
    void SetStartDirectories(std::vector<std::string> dirs) { m_startDirs = std::move(dirs); }
    // Frees the two panels once the desktop has ended.
    void ReleasePanels();
    // Where the language files are, for the language menu.
    void SetProgramDir(std::string dir) { m_programDir = std::move(dir); }
    // Every setting the controller holds, into the store.
    void SaveSettings();
    // Runs the command line: the %f/%F expansion, the built-in directory
    // change, the child program, the history. The program's or the
    // directory change's result, 0 when neither happened.
    int Run();
    // Places the windows for a screen of the new size, keeping the panels'
    // proportions.
    void Layout(int width, int height);

    const CommandHistory& History() const { return m_history; }
    VFilePanel* LeftPanel() const;
    VFilePanel* RightPanel() const;

    // PanelHost.
    const PanelSettings& Settings() const override { return m_settings; }
    CfgHandle PanelsSection() const override { return m_panelsSection.Handle(); }
    VFilePanel* ActivePanel() const override { return m_active; }
    void SetActivePanel(VFilePanel* panel) override { m_active = panel; }
    void FocusCommandLine() override { SetFocus(1); }
    VMenu* MenuBar() override { return &m_menuBar; }
    char* PromptPath() override { return m_path.data(); }
    void SetPromptPath(const char* path) override;
    std::string PromptText() const override { return GetText(); }
    void SetPromptText(const char* text) override;
    int PromptCursor() const override { return GetCursorIndex(); }
    void SetPromptCursor(int index) override { SetCursorIndex(index); }
    int RunPrompt() override { return Run(); }
    int ViewFile(const char* path) override;
    int EditFile(const char* path) override;

private:
    enum class Side { Left, Right };

    // Settings (VPromptSettings.cpp).
    void OpenSections();
    void CloseSections();
    void LoadSettings();
    void LoadScheme();
    void LoadPanelTables();
    VRec DesktopRect() const;
    ShownBars Bars() const { return { m_interface.showMenu != 0, m_interface.showKeyBar != 0 }; }
    // The stored sizes of the panels, read over the defaults for the screen.
    void LoadLayout(VRec desk);
    ScreenLayout CurrentLayout() const;
    // Every window where the layout puts it.
    void PlaceWindows(const ScreenLayout& layout);
    void CreatePanels(const ScreenLayout& layout);
    // Shows `start` when given, else the side's stored directory (else
    // `cwd`), or the directory the panel's module opened in when that
    // cannot be entered.
    void OpenPanelDirectory(
        VFilePanel& panel, Side side, const std::string* start, const char* cwd);
    void SavePanelLayout();
    void SavePanel(VFilePanel& panel);

    // Keys (VPromptKeys.cpp).
    bool HandleKey(KeyEvent key);
    bool HandleEditingKey(KeyEvent key);
    bool HandlePanelKey(KeyEvent key);
    bool HandleFunctionKey(KeyEvent key);
    void Recall(const std::string* entry);
    void InsertDirectory(VFilePanel* panel);
    void ToggleHidden();
    void MoveBorder(int step);
    void ChangeHeight(int step);
    void ToggleOnePanel(VFilePanel* panel);
    void TogglePartner();
    bool PanelsPresent() const;
    bool ActiveShown() const;

    // Running (VPromptRun.cpp).
    Expansion CurrentExpansion() const;
    std::optional<int> ChangeDirectory(const std::string& line);
    int RunChild(const std::string& line);

    // Commands (VPromptCommands.cpp).
    void RunCommand(int code);
    void SendTo(Side side, int code);
    VFilePanel* PanelAt(Side side) const;
    void SwapPanels();
    void TogglePanels();
    // With the capture off, what commands printed is on the terminal's main
    // screen: shown while both panels are hidden, until a key comes.
    void ShowUserScreen();
    void LeaveUserScreen();
    void ShowDiskMenu(Side side);
    void ShowCommandsMenu();
    void ShowHistoryMenu();
    void StoreNow();
    void NotAvailable();

    // Settings dialogs (VPromptOptions.cpp).
    void EditConfirmations();
    void EditPanelOptions();
    void RebuildPanelViews();
    void EditInterface();
    void ApplyInterface();
    void EditSystemSettings();
    // The view-mode editor (VPromptViewModes.cpp).
    void EditViewMode(int k);
    // The user menu (VPromptUserMenu.cpp).
    void ShowUserMenu();
    void RunUserCommands(const std::array<std::string, UserMenuItem::kCommands>& commands);
    // The about box and the credits (VPromptAbout.cpp).
    void ShowAbout();
    // Tables and colours (VPromptTables.cpp).
    void EditHighlights();
    void EditAssociations(int code);
    void RereadPanels();
    void ChoosePaletteEntry(int code);
    // The colour schemes menu (VPromptSchemes.cpp).
    void EditSchemes();
    void SwitchScheme(const std::string& name);
    // The language menu (VPromptLanguage.cpp).
    void ChooseLanguage();
    void SwitchLanguage(const std::string& file);
    void OpenChosenModule(VFilePanel& panel, int value, uint32_t flags);

    std::array<char, kPathSize> m_path {};
    VMenu m_diskMenu;
    VClock m_clock;
    CommandHistory m_history;
    int m_leftDiskPos = 0;
    int m_rightDiskPos = 0;
    UserMenuLevel m_userMenu;
    ConfigSection m_panelsSection;
    ConfigSection m_confirmationsSection;
    ConfigSection m_historySection;
    ConfigSection m_interfaceSection;
    ConfigSection m_mainSection;
    ConfigSection m_schemeSection;
    ConfigSection m_associationsSection;
    std::optional<std::string> m_chosenLanguage;
    std::string m_programDir = ".";
    InterfaceSettings m_interface;
    LayoutChoice m_layout;
    PanelSettings m_settings;
    std::string m_schemeName;
    VMenu m_menuBar;
    VFilePanel* m_active = nullptr;
    std::array<std::unique_ptr<VFilePanel>, 2> m_panels;
    std::vector<std::string> m_startDirs;
};

// The controller, once VPrompt::Create has run; null before.
extern VPrompt* ThePrompt;

// The command line's functions, acting on ThePrompt.
char* PromptGetPath();
int PromptSetPath(const char* path);
const char* PromptGetText();
void PromptSetText(const char* text);
int PromptGetCursor();
void PromptSetCursor(int index);
int PromptRun();
