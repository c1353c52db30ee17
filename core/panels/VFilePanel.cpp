// VFilePanel: its life, the module instance it shows and the levels above
// the base one.
#include "panels/VFilePanel.h"

#include "fsmodule/FsModule.h"
#include "panels/PanelHost.h"
#include "res/Commands.h"
#include "ui/VKeyBar.h"
#include "vantor/Fs.h"

#include <cstring>

namespace {

// Stored as the "PanelType" key by StoreKeys, so the next start knows which class of panel stood
// on that side.
constexpr const char* kPanelClassName = "VFilePanel";

// Prefixes the key with the panel's side, e.g. SideKey(true, "PanelView") gives "RightPanelView".
std::string SideKey(bool right, const char* name)
{
    return (right ? "Right" : "Left") + std::string(name);
}

int QueryKey(CfgHandle section, const std::string& name, int fallback)
{
    // The value starts as `fallback`, so `fallback` comes back whenever CfgQueryDw leaves it
    // unwritten.
    int32_t value = fallback;
    CfgQueryDw(section, name.c_str(), &value);
    return value;
}

// The last component of a directory, ignoring a closing "/".
std::string LastComponent(std::string directory)
{
    // Trailing slashes go, but a lone "/" stays: "/home/user/" becomes "/home/user" and yields
    // "user"; "/" finds its slash at 0 and yields "".
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    size_t slash = directory.rfind('/');
    return slash == std::string::npos ? directory : directory.substr(slash + 1);
}

CfgHandle PanelsSection()
{
    // Null without a host; Create then reads no keys and Destroy stores none.
    PanelHost* host = PanelHost::Get();
    return host != nullptr ? host->PanelsSection() : nullptr;
}

} // namespace

VFilePanel::VFilePanel() = default;

VFilePanel::~VFilePanel()
{
    // Unlike Destroy, nothing is written to the configuration here.
    ReleaseListing();
    if (m_instance != nullptr && m_module.VClosePlugin != nullptr)
        m_module.VClosePlugin(m_instance);
    m_levels.CloseAll();
}

int VFilePanel::Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id)
{
    CfgHandle section = PanelsSection();
    // The side follows the rectangle: a panel at x 0 is the left one.
    bool right = rect.x != 0;
    int view = QueryKey(section, SideKey(right, "PanelView"), 1);
    int sort = QueryKey(section, SideKey(right, "PanelSort"), 1);
    // Stored values out of range fall back to mode 1, e.g. a PanelView of 12 with ten view modes
    // becomes 1.
    m_viewMode = view >= 0 && view < kViewModes ? view : 1;
    m_sortMode = sort >= 0 && sort < kSortModes ? sort : 1;
    m_reversed = QueryKey(section, SideKey(right, "PanelSortRev"), 0) != 0;
    m_cursorName.reset();
    return VTablePanel::Create(text, rect, parent, flags, id);
}

int VFilePanel::Destroy()
{
    // Keys are stored only when SaveSetup is on and the window is still in the tree.
    bool save = PanelHost::CurrentSettings().saveSetup != 0 && IsInTree();
    CfgHandle section = save ? PanelsSection() : nullptr;
    // ClosePlugin returns 1 while it leaves a level and 0 once it has closed the base instance.
    // StoreKeys therefore runs on the last pass, while the base instance is still open for
    // GetDirectory to read.
    do {
        if (section != nullptr && m_levels.Empty())
            StoreKeys(section);
    } while (ClosePlugin(0) != 0);
    m_cursorName.reset();
    if (section != nullptr) {
        CfgSetDw(section, SideKey(IsRightSide(), "PanelView").c_str(), m_viewMode);
        CfgSetDw(section, SideKey(IsRightSide(), "PanelSort").c_str(), m_sortMode);
        CfgSetDw(section, SideKey(IsRightSide(), "PanelSortRev").c_str(), m_reversed ? 1 : 0);
    }
    // Clears all seven key bar labels.
    KeyBarSetLabels(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return VPanel::Destroy();
}

// What the base level leaves for the next start: the panel's class and,
// for a local directory, the directory.
void VFilePanel::StoreKeys(CfgHandle section)
{
    CfgSetSz(section, SideKey(IsRightSide(), "PanelType").c_str(), kPanelClassName);
    // The directory is stored only for module 0's instance; other modules leave just the class.
    if (m_moduleIndex == 0 && m_instance != nullptr)
        CfgSetSz(section, SideKey(IsRightSide(), "PanelDir").c_str(), GetDirectory());
}

int VFilePanel::SetFocus(int activate)
{
    PanelHost* host = PanelHost::Get();
    if (activate != 0 && host != nullptr) {
        host->SetPromptPath(GetDirectory());
        // Only a local instance moves the process's current directory; a module's directory is
        // just shown in the prompt.
        if (IsLocal())
            FsSetCwd(GetDirectory());
        LoadKeyBar();
        UpdateMenuMarks();
    }
    return VPanel::SetFocus(activate);
}

int VFilePanel::ChangeDir(const char* path, int flags)
{
    if (path == nullptr)
        return -1;
    // Leaving with ".." remembers the directory being left, e.g. "/home/user" gives "user", so the
    // cursor can land on it.
    if (std::strcmp(path, "..") == 0)
        m_cursorName = LastComponent(GetDirectory());
    else
        m_cursorName.reset();
    // A plug-in asked for ".." at its root leaves its level inside this
    // call, so the instance may be another one afterwards.
    VSetDirectoryFn setDirectory = m_module.VSetDirectory;
    if (setDirectory == nullptr || m_instance == nullptr
        || setDirectory(m_instance, path, static_cast<uint32_t>(flags)) != 0) {
        // A refused change forgets the remembered name.
        m_cursorName.reset();
        return -1;
    }
    // With the cursor at -1, Reread does not overwrite m_cursorName with the name under the old
    // cursor.
    m_cursor = -1;
    Reread();
    return 0;
}

void VFilePanel::Reread()
{
    if (m_instance == nullptr)
        return;
    if (m_cursor != -1 && RowCount() > 0)
        RememberCursorName();
    // The same place listed again keeps the selection of the names still
    // there; another directory starts without one.
    bool samePlace = m_listing.Instance() == m_instance && FrameTitle() == m_listedPlace;
    // On failure only the module's title is shown; the view and m_listedPlace keep their old
    // contents.
    if (!m_listing.Fetch(m_module, m_instance, samePlace)) {
        const char* title = m_module.VGetTitle ? m_module.VGetTitle(m_instance) : nullptr;
        SetText(title);
        return;
    }
    // Kept so the next Reread can tell whether it lists the same place again.
    m_listedPlace = FrameTitle();
    BuildView();
    SetText(m_listedPlace.c_str());
    PanelHost* host = PanelHost::Get();
    if (host != nullptr && IsActive() && m_module.VGetDirectory != nullptr)
        host->SetPromptPath(GetDirectory());
}

void VFilePanel::ReleaseListing() { m_listing.Release(); }

// The module's title followed directly by its directory, or whichever of
// the two it has.
std::string VFilePanel::FrameTitle() const
{
    const char* title = m_module.VGetTitle ? m_module.VGetTitle(m_instance) : nullptr;
    // A missing title counts as empty, so only the directory shows.
    return std::string(title != nullptr ? title : "") + GetDirectory();
}

const char* VFilePanel::GetDirectory() const
{
    // Never returns null, so callers can pass the result straight to string code.
    if (m_instance == nullptr || m_module.VGetDirectory == nullptr)
        return "";
    const char* directory = m_module.VGetDirectory(m_instance);
    return directory != nullptr ? directory : "";
}

// The key bar shows the module's labels, or module 0's for a module that
// has none.
void VFilePanel::LoadKeyBar()
{
    VGetKeyBarFn getKeyBar = m_module.VGetKeyBar;
    PluginRecord local;
    // Module 0's labels are used only when PluginGet(0) returns 0.
    if (getKeyBar == nullptr && PluginGet(0, &local) == 0)
        getKeyBar = local.VGetKeyBar;
    // The seven slots start as null, so any label the module leaves unset is passed on as null.
    const char* labels[7] = {};
    if (getKeyBar != nullptr)
        getKeyBar(m_instance, labels);
    KeyBarSetLabels(labels[0], labels[1], labels[2], labels[3], labels[4], labels[5], labels[6]);
}

int VFilePanel::SetViewMode(int mode)
{
    if (mode < 0 || mode >= kViewModes)
        return -1;
    m_viewMode = mode;
    BuildView();
    Redraw();
    // Returns the mode on success.
    return mode;
}

PanelEntry VFilePanel::CursorEntry() const
{
    // A cursor outside the listing gives an empty entry.
    if (m_cursor < 0 || m_cursor >= ListedCount())
        return {};
    return m_listing[m_cursor];
}

// Module 0 is recognised by its find function being FS_VFindFiles.
bool VFilePanel::ListsLocalFiles() const { return m_module.VFindFiles == FS_VFindFiles; }

bool VFilePanel::IsLocal() const
{
    // Bit 1 of the module's flags marks a local directory.
    return m_instance != nullptr && m_module.VGetFlags != nullptr
        && (m_module.VGetFlags(m_instance) & 1) != 0;
}

void VFilePanel::BecomeActive(PanelHost& host) { host.SetActivePanel(this); }
