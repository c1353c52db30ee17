/*
 * Keeps the stack of suspended panel levels and decides the fate of the temporary copies they were
 * opened from. CopyOut puts each copy in its own private directory, so removing a copy removes the
 * directory that DirectoryOf finds from its path. A single written flag, cleared when the first
 * level is pushed and set by MarkWritten, decides whether LeaveCopy puts a copy back first and
 * whether CloseAll deletes copies.
 */
#include "panels/PanelLevels.h"

#include "panels/EntryText.h"
#include "panels/TemporaryDirectory.h"

#include <utility>

PanelLevels::~PanelLevels() { CloseAll(); }

void PanelLevels::Push(Level level)
{
    if (m_levels.empty())
        m_written = false;
    m_levels.push_back(std::move(level));
}

PanelLevels::Level PanelLevels::Pop()
{
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    return level;
}

void PanelLevels::LeaveCopy(const std::string& copy, const PutBack& putBack)
{
    if (copy.empty() || (m_written && !putBack(copy)))
        return;
    RemoveCopy(copy);
}

void PanelLevels::CloseAll()
{
    while (!m_levels.empty()) {
        Level level = Pop();
        // The level above, opened from this copy, is closed already.
        if (!m_written && !level.temporaryCopy.empty())
            RemoveCopy(level.temporaryCopy);
        if (level.instance != nullptr && level.module.VClosePlugin != nullptr)
            level.module.VClosePlugin(level.instance);
    }
}

std::string PanelLevels::CopyOut(
    const PluginRecord& module, VInstance instance, const FileEntry& entry, uint32_t flags)
{
    if (module.VGetFiles == nullptr)
        return "";
    TemporaryDirectory directory;
    if (!directory.Create())
        return "";
    FileEntry copy = entry;
    std::string path = directory.PathOf(EntryName(copy));
    // Fails both when the module reports an error and when it reports success but no file of the
    // entry's name appeared in the directory.
    if (module.VGetFiles(instance, &copy, 1, directory.Path().c_str(), flags, copy.FileSize()) != 0
        || !FileExists(path))
        return "";
    directory.Release();
    return path;
}

std::string PanelLevels::DirectoryOf(const std::string& copy)
{
    // For "/tmp/x/a.txt" the last slash gives "/tmp/x"; a copy at "/a.txt" gives "/" rather than
    // "", and a name without a slash gives ".".
    size_t slash = copy.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : copy.substr(0, slash);
}

void PanelLevels::RemoveCopy(const std::string& copy)
{
    TemporaryDirectory::Remove(DirectoryOf(copy));
}
