// VFilePanel: the module it shows and the stack of levels: opening a
// module's item, entering a file that a module accepts, and leaving a level
// again, with the temporary copies that levels inside modules work on.
#include "fsmodule/FsMessages.h"
#include "panels/EntryText.h"
#include "panels/PanelHost.h"
#include "panels/TemporaryDirectory.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "res/ResText.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

int VFilePanel::OpenModule(int module, int item, int flags, bool list)
{
    PluginRecord record;
    if (PluginGet(module, &record) != 0)
        return -1;
    VInstance instance = reinterpret_cast<VInstance>(1);
    if (record.VOpenPlugin != nullptr)
        instance = record.VOpenPlugin(static_cast<uint32_t>(flags), item, this);
    if (instance == nullptr) {
        // The module may have done all its work inside the call.
        PanelHost* host = PanelHost::Get();
        if (host != nullptr && host->ActivePanel() != nullptr)
            host->ActivePanel()->SetFocus(1);
        return -1;
    }
    if (list)
        return OpenInstance(record, instance, module);
    AttachInstance(record, instance, module);
    return 0;
}

int VFilePanel::OpenInstance(const PluginRecord& module, VInstance instance, int moduleIndex)
{
    AttachInstance(module, instance, moduleIndex);
    Reread();
    return 0;
}

void VFilePanel::AttachInstance(const PluginRecord& module, VInstance instance, int moduleIndex)
{
    while (ClosePlugin(0) != 0) { }
    m_module = module;
    m_instance = instance;
    m_moduleIndex = moduleIndex;
    LoadKeyBar();
}

int VFilePanel::EnterFile()
{
    PanelEntry entry = CursorEntry();
    if (!entry || IsDirectoryEntry(entry))
        return 1;
    if (IsLocal())
        return OfferToModules(PathOf(EntryName(entry)), "");
    if (m_module.VGetFiles == nullptr)
        return 0;
    std::string copy = PanelLevels::CopyOut(m_module, m_instance, entry.ToRecord(), 0);
    return copy.empty() ? -1 : OfferToModules(copy, copy);
}

// The first module whose VOpenFile accepts the file becomes the new level.
// A temporary copy nobody wanted goes at once.
int VFilePanel::OfferToModules(const std::string& path, const std::string& temporaryCopy)
{
    PluginRecord record;
    for (int index = 0; PluginGet(index, &record) == 0; ++index) {
        VInstance instance
            = record.VOpenFile != nullptr ? record.VOpenFile(0, path.c_str(), this) : nullptr;
        if (instance != nullptr) {
            EnterLevel(record, instance, index, temporaryCopy);
            return 0;
        }
    }
    if (!temporaryCopy.empty())
        PanelLevels::RemoveCopy(temporaryCopy);
    return 1;
}

void VFilePanel::EnterLevel(
    const PluginRecord& module, VInstance instance, int moduleIndex, std::string temporaryCopy)
{
    PanelEntry entry = CursorEntry();
    std::string cursorName = entry ? entry.NameText() : "";
    // The suspended module's listing goes back to it before another module
    // is shown.
    ReleaseListing();
    m_levels.Push({ m_module, m_instance, m_moduleIndex, cursorName, std::move(temporaryCopy) });
    m_module = module;
    m_instance = instance;
    m_moduleIndex = moduleIndex;
    m_cursor = 0;
    Reread();
    LoadKeyBar();
}

int VFilePanel::ClosePlugin(int)
{
    ReleaseListing();
    if (m_instance != nullptr && m_module.VClosePlugin != nullptr)
        m_module.VClosePlugin(m_instance);
    m_instance = nullptr;
    if (m_levels.Empty()) {
        OnCommand(kCmdReread);
        return 0;
    }
    PanelLevels::Level level = m_levels.Pop();
    m_module = level.module;
    m_instance = level.instance;
    m_moduleIndex = level.moduleIndex;
    m_cursorName = level.cursorName;
    m_levels.LeaveCopy(
        level.temporaryCopy, [this](const std::string& copy) { return PutBackCopy(copy); });
    SetFocus(1);
    return 1;
}

bool VFilePanel::PutBackCopy(const std::string& path)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    std::string name = path;
    entry.name = name.data();
    // The re-read after the put must not use up the name the cursor is to
    // land on (once a level has been left).
    std::optional<std::string> cursorName = m_cursorName;
    PutFiles(&entry, 1, kOpMove | kOpQuiet, 0);
    m_cursorName = cursorName;
    if (!FileExists(path))
        return true;
    // The module has said why; the user still needs to know where the
    // changes are.
    FsShowBox(FsNoticeBox(path, ResText(kStrChangedCopyKept), VMsgBox::kOk, VMsgBox::kOk));
    return false;
}
