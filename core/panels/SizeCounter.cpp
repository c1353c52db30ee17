#include "panels/SizeCounter.h"

#include "fsmodule/FsMessages.h"
#include "fsmodule/FsPath.h"
#include "fsmodule/FsTreeWalk.h"
#include "panels/EntryText.h"
#include "platform/KernelCore.h"
#include "res/ResText.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/Util.h"

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

constexpr uint32_t kDirectoryText = 203;
constexpr uint32_t kDirectoriesText = 1082;
constexpr uint32_t kFilesText = 1002;
constexpr uint32_t kBytesText = 1083;
constexpr uint32_t kButton = 2;
constexpr int kFinished = 1;
constexpr int kNumberWidth = 9;
// The worker redraws the directory and the totals at most this often; a
// tree of many small directories would otherwise spend its time drawing.
constexpr uint32_t kShowEveryMs = 40;

std::string Padded(int64_t number)
{
    std::string text = std::to_string(number);
    return text.size() < kNumberWidth ? std::string(kNumberWidth - text.size(), ' ') + text : text;
}

uint32_t Worker(void* walk)
{
    (*static_cast<std::function<void()>*>(walk))();
    return 0;
}

} // namespace

SizeCounter::~SizeCounter()
{
    if (m_dialog.IsInTree())
        m_dialog.Destroy();
}

int64_t SizeCounter::CountLocal(const std::string& path)
{
    return Run(path, [this, path] { WalkLocal(path); });
}

int64_t SizeCounter::CountInModule(
    const PluginRecord& module, VInstance instance, const std::string& name)
{
    if (module.VSetDirectory(instance, name.c_str(), kOpQuiet) != 0)
        return 0;
    const char* shown = module.VGetDirectory(instance);
    ModuleWalk walk { &module, instance };
    int64_t bytes = Run(shown != nullptr ? shown : name, [this, walk] { WalkModule(walk); });
    module.VSetDirectory(instance, "..", kOpQuiet);
    return bytes;
}

// The window runs until the worker ends it, or the user cancels and the
// worker stops at its next entry.
template<typename Walk> int64_t SizeCounter::Run(const std::string& shown, Walk walk)
{
    uint64_t before = m_totals.bytes;
    // Without its window (a language that lacks it) the count runs here.
    if (!m_dialog.IsInTree() && m_dialog.Create(kDlgFolderSizes, nullptr, 0) != 0) {
        walk();
        return static_cast<int64_t>(m_totals.bytes - before);
    }
    Show(shown, true);
    std::function<void()> job = [this, walk] {
        walk();
        ShowTotals();
        m_dialog.EndModal(kFinished);
    };
    KeThreadHandle* thread = KeThread(Worker, &job);
    if (thread == nullptr)
        job();
    if (m_dialog.DoModal() != kFinished)
        m_cancel = true;
    if (thread != nullptr)
        KeWaitThread(thread);
    return Cancelled() ? -1 : static_cast<int64_t>(m_totals.bytes - before);
}

void SizeCounter::Pause()
{
    if (!m_dialog.IsInTree())
        return;
    m_dialog.SetItemText(kButton, ResText(kStrButtonOk).c_str());
    m_dialog.SetItemText(kDirectoryText, "");
    m_dialog.DoModal();
}

// Depth first, one directory open at a time below the lowest few; an
// entry is looked at only when its type leaves its size or kind open.
void SizeCounter::WalkLocal(const std::string& root)
{
    FsTreeWalk walk(FsTreeWalk::Mounts::Enter);
    if (walk.Start(FsPath::Parent(root)) != 0
        || walk.Push(root.substr(root.find_last_of('/') + 1)) != 0)
        return;
    FsTreeItem item;
    while (walk.Depth() > 0 && !Cancelled()) {
        if (!walk.Next(item)) {
            // The directory above may have to be opened again first.
            if (walk.ParentFd() < 0)
                return;
            walk.Pop();
            continue;
        }
        struct stat info { };
        info.st_mode = DTTOIF(item.type);
        if ((item.type == DT_REG || item.type == DT_UNKNOWN)
            && fstatat(walk.CurrentFd(), item.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(info.st_mode)) {
            ++m_totals.directories;
            walk.Push(item.name);
        } else {
            ++m_totals.files;
            m_totals.bytes += S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
        }
        if (Due())
            Show(walk.CurrentPath(), false);
    }
}

void SizeCounter::WalkModule(const ModuleWalk& walk)
{
    FileEntry* entries = nullptr;
    int count = 0;
    if (Cancelled() || walk.module->VFindFiles(walk.instance, &entries, &count, kOpQuiet) != 0)
        return;
    for (int i = 0; i < count && !Cancelled(); ++i) {
        const FileEntry& entry = entries[i];
        if (IsParentEntry(entry) || entry.name == nullptr)
            continue;
        if (!IsDirectoryEntry(entry)) {
            ++m_totals.files;
            m_totals.bytes += entry.FileSize();
            continue;
        }
        ++m_totals.directories;
        if (walk.module->VSetDirectory(walk.instance, entry.name, kOpQuiet) != 0)
            continue;
        if (Due()) {
            const char* shown = walk.module->VGetDirectory(walk.instance);
            Show(shown != nullptr ? shown : entry.name, false);
        }
        WalkModule(walk);
        walk.module->VSetDirectory(walk.instance, "..", kOpQuiet);
    }
    if (walk.module->VFindClose != nullptr)
        walk.module->VFindClose(walk.instance, entries, count);
}

bool SizeCounter::Due()
{
    uint32_t ticks = KeGetTicks();
    if (ticks - m_lastShown < kShowEveryMs)
        return false;
    m_lastShown = ticks;
    return true;
}

// The directory being counted and, unless the count is only starting, the
// totals so far.
void SizeCounter::Show(const std::string& directory, bool starting)
{
    VWnd* text = m_dialog.GetDlgItem(kDirectoryText);
    int columns = text != nullptr ? text->Width() : 40;
    m_dialog.SetItemText(kDirectoryText, FsFitPath(directory, columns).c_str());
    if (!starting)
        ShowTotals();
}

void SizeCounter::ShowTotals()
{
    std::string bytes(kNumberWidth, ' ');
    int length = FormatNumber(
        bytes.data(), kNumberWidth, m_totals.bytes, kNumberSeparators | kNumberRightAlign);
    bytes.resize(static_cast<size_t>(std::max(length, 0)));
    m_dialog.SetItemText(kDirectoriesText, Padded(m_totals.directories).c_str());
    m_dialog.SetItemText(kFilesText, Padded(m_totals.files).c_str());
    m_dialog.SetItemText(kBytesText, bytes.c_str());
}
