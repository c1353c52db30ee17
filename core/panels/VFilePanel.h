// VFilePanel: the panel that shows a directory of a module (module 0 for
// local directories, a plug-in inside an archive). It shows the rows of its
// listing (PanelListing: fetch, filter, sort, totals), lays them out in one of
// ten view modes, keeps the selection, and describes the cursor's entry in
// its information line. Entering a file that a module accepts suspends the
// current module on a stack of levels; leaving the top level resumes the
// one below.
#pragma once

#include "panels/PanelLevels.h"
#include "panels/PanelListing.h"
#include "panels/PanelOperations.h"
#include "panels/QuickSearch.h"
#include "panels/VTablePanel.h"
#include "vantor/Cfg.h"
#include "vantor/Export.h"
#include "vantor/Plugin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ViewMode;

class VFilePanel : public VTablePanel {
public:
    // The copy and move dialog, where F5 and F6 cut the destination down to
    // its last component.
    class VCopyDlg;

    static constexpr int kViewModes = 10;
    static constexpr int kSortModes = 10;

    VFilePanel();
    // Closes what is still open, without storing anything.
    ~VFilePanel() override;

    // Reads the panel's view, sort and order keys (the "Right" ones when x
    // is not 0, else the "Left" ones), then attaches the window.
    int Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id) override;
    // Leaves every level, closes the base instance and stores the panel's
    // keys when "SaveSetup" is on.
    int Destroy() override;
    int Paint() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
    int OnCommand(int code) override;
    int RowCount() const override;
    bool IsRowSelected(int row) const override;
    uint8_t RowColour(int row) const override;
    std::string_view CellText(int row, int field) const override;
    uint64_t CellNumber(int row, int field) const override;

    // Opens item `item` of module `module` (flags as for VOpenPlugin) and
    // shows it at the base level. -1 when there is no such module or it
    // opened nothing. Without `list` the panel stays empty until its
    // directory changes or it is read again: a panel on its way to another
    // directory need not list the one the module starts in.
    int OpenModule(int module, int item, int flags, bool list = true);
    // Shows `instance` of `module` at the base level, closing what was
    // shown. `moduleIndex` is its place in the module table (-1: none).
    int OpenInstance(const PluginRecord& module, VInstance instance, int moduleIndex = -1);
    // Changes the instance's directory: a listed name, "..", or a path
    // beginning with "/". 0, or -1 when the module refused.
    int ChangeDir(const char* path, int flags);
    // Leaves the current level: 1 when a level was left, 0 when the panel
    // was at its base level (whose instance is then closed).
    int ClosePlugin(int unused);
    // Lists the instance's directory again.
    void Reread();
    // Filters, sorts and lays out the current entries again.
    void BuildView();
    // The instance's directory; "" without instance or directory.
    const char* GetDirectory() const;
    // 0-9, else refused with -1.
    int SetViewMode(int mode);

    // Offers the file under the cursor to every module that opens files
    // (a file inside a module goes as a temporary copy); the first that
    // accepts it becomes a new level. 0 entered (or nothing to do), 1 the
    // file is nobody's kind, -1 the temporary copy failed.
    int EnterFile();
    // Counts what the selected directories (or the cursor's) hold, showing
    // the progress; with `pause` the result stays on the screen until the
    // user closes it. The bytes of every row concerned (the directories'
    // totals are written into their entries), or -1 when cancelled.
    int64_t CalculateSizes(bool pause);

    // The entry under the cursor, or none.
    PanelEntry CursorEntry() const;
    // The instance shows a directory of the local file system.
    bool IsLocal() const;
    // The listing is module 0's, whose entries mark symbolic links.
    bool ListsLocalFiles() const;
    int ViewModeIndex() const { return m_viewMode; }
    int SortMode() const { return m_sortMode; }
    bool Reversed() const { return m_reversed; }
    int LevelDepth() const { return m_levels.Depth(); }
    // The listed entries in display order, what plug-ins may read.
    int ListedCount() const { return m_listing.Count(); }
    const PanelEntry* Listing() const { return m_listing.Rows(); }
    // The same as the plug-in interface's records (PanelListing::Records).
    FileEntry* const* ListingRecords() const { return m_listing.Records(); }
    const PluginRecord& Module() const { return m_module; }
    VInstance Instance() const { return m_instance; }

protected:
    // Suspends the current module and shows `instance` of `module` above
    // it; `temporaryCopy` is the copy it was opened from, "" for a local
    // file.
    void EnterLevel(
        const PluginRecord& module, VInstance instance, int moduleIndex, std::string temporaryCopy);
    // Selects or unselects a row and its entry; ".." stays unselected.
    void SetSelection(int row, bool selected);
    void BecomeActive(PanelHost& host) override;

private:
    // Closes every level and shows `instance` of `module` at the base
    // level, not listed yet.
    void AttachInstance(const PluginRecord& module, VInstance instance, int moduleIndex);

    // Listing (VFilePanel.cpp).
    void ReleaseListing();
    std::string FrameTitle() const;
    void LoadKeyBar();
    void StoreKeys(CfgHandle section);

    // Levels (VFilePanelLevels.cpp).
    int OfferToModules(const std::string& path, const std::string& temporaryCopy);
    // Moves a changed temporary copy back into the module it came from;
    // one the module did not take stays where it is, the user is told
    // where, and false.
    bool PutBackCopy(const std::string& path);

    // The panel as its module operations see it, and the operations
    // through its instance (VFilePanelModule.cpp). Each re-reads both
    // panels afterwards and gives the process's current directory back to
    // the active panel.
    class OperationSide;
    int PutFiles(FileEntry* entries, int count, uint32_t flags, uint64_t totalBytes);
    int MakeDirectory(const char* name, uint32_t flags);
    int DeleteFiles(FileEntry* entries, int count, uint32_t flags);
    void RereadBoth();
    void ReturnToActiveDirectory() const;
    // The chosen entries, the sizes of their directories counted first;
    // none when there are none or the count was cancelled.
    PanelOperations::Batch CountChosen();
    // Copies the chosen entries out of this instance to `destination`.
    int GetChosen(const char* destination, uint32_t flags);
    void CopyIntoPartner(VFilePanel& partner, uint32_t flags);
    // The selected entries in reverse display order, or the cursor's entry
    // alone when none is selected (none on "..").
    std::vector<FileEntry> ChosenEntries() const;
    // The instance's directory followed by "/" and `name`.
    std::string PathOf(std::string_view name) const;
    // The partner when it is a file panel, else null.
    VFilePanel* FilePartner() const;

    // Commands (VFilePanelCommands.cpp).
    void CopyCommand(int code);
    void DeleteCommand();
    bool ConfirmDelete(const std::vector<FileEntry>& entries);
    void MakeDirectoryCommand();
    void AttributesCommand();
    void CompareWithPartner();
    void SizeCommand();

    // Running and viewing (VFilePanelRun.cpp).
    int RunCursorFile(bool reallyEnter);
    void RunLocal(const FileEntry& entry, bool program);
    void RunFromModule(const FileEntry& entry);
    void SayNothingOpens(std::string_view name);
    void RunCommandLine(const std::string& command);
    void ViewOrEdit(bool edit);
    void ViewOrEditLocal(const std::string& name, bool edit);
    void ViewOrEditFromModule(const FileEntry& entry, bool edit);
    void ViewOrEditByName(bool edit);
    void InsertIntoCommandLine(bool fullPath);

    // View (VFilePanelView.cpp).
    const ViewMode& CurrentViewMode() const;
    void RememberCursorName();
    // The colour a row is drawn in and the mark before its name.
    struct Look {
        uint8_t colour;
        uint8_t mark;
    };
    void BuildTable();
    Look LookOf(PanelEntry entry) const;
    void RestoreCursor();

    // Information line (VFilePanelInfo.cpp).
    void DrawSummary(int y, uint64_t bytes, const std::string& text, uint8_t attr);
    void DrawSortLetter();
    void DescribeCursorEntry();
    std::string DescribedName(PanelEntry entry) const;

    // Keys and commands (VFilePanelKeys.cpp).
    int DispatchKey(KeyEvent key);
    int OnFunctionKey(int number, uint32_t mods);
    int OnCtrlLetter(char letter);
    int OnKeypadSign(uint8_t code, uint32_t mods);
    bool RunCommand(int code);
    int OnEnter(bool reallyEnter, uint32_t mods);
    int OnBackspace();
    int OnGoUp();
    int ToggleAndMove(int step, bool lastRowToo);
    void SendSortToController(int mode);
    void UpdateMenuMarks();

    // Quick search (VFilePanelSearch.cpp): 0 the key was used, 1 it goes
    // on to the other keys.
    int SearchKey(KeyEvent key);
    void DrawQuickSearch();

    // Selection (VFilePanelSelect.cpp).
    void InvertSelection();
    void UnselectAll();
    void SelectByMask(bool select);
    void SelectLike(uint32_t mods, bool select);
    // Whether the row takes part in a selection by rule ("SelectFolders").
    bool IsSelectable(int row) const;

    std::optional<std::string> m_cursorName;
    QuickSearch m_search;
    PanelLevels m_levels;
    int m_viewMode = 1;
    int m_sortMode = 1;
    bool m_reversed = false;
    PluginRecord m_module {};
    VInstance m_instance = nullptr;
    int m_moduleIndex = -1;
    PanelListing m_listing;
    std::vector<uint32_t> m_fieldColumns; // the column bit of each field
    mutable std::string m_cellText; // the text cell last made
    // The place (title and directory) the listing is of.
    std::string m_listedPlace;
};
