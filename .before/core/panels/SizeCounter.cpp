/*
 * Counts the directories, files and bytes under a directory, either through the file services or
 * by stepping a module's instance through its tree. Run hands a walk to a worker thread while a
 * modal window shows the directory being listed and the running totals. The worker ends the window
 * when it finishes; a window closed early sets m_cancel, and the walks stop once Cancelled()
 * reports it. m_totals keep growing across calls, so each count returns only the bytes it added,
 * or -1 when cancelled.
 */
#include "panels/SizeCounter.h"

#include "fsmodule/FsMessages.h"
#include "host/FormatNumber.h"
#include "panels/EntryText.h"
#include "panels/PanelText.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"

#include <functional>
#include <vector>

namespace {

constexpr int kDialog = 114;
constexpr uint32_t kDirectoryText = 203;
constexpr uint32_t kDirectoriesText = 1082;
constexpr uint32_t kFilesText = 1002;
constexpr uint32_t kBytesText = 1083;
constexpr uint32_t kButton = 2;
constexpr int kOkString = 100;
constexpr int kFinished = 1;
constexpr int kNumberWidth = 9;
// The worker redraws the totals at most this often; a tree of many small
// directories would otherwise spend its time drawing.
constexpr uint32_t kShowEveryMs = 40;

std::string Padded(int64_t number)
{
    std::string text = std::to_string(number);
    // Right-aligned in nine columns: 42 gets seven spaces before it, and a longer number is kept
    // whole.
    return text.size() < kNumberWidth ? std::string(kNumberWidth - text.size(), ' ') + text : text;
}

std::string Join(const std::string& directory, const char* name)
{
    // The root needs no second slash: "/" and "usr" give "/usr", while "/a" and "b" give "/a/b".
    return directory == "/" ? directory + name : directory + "/" + name;
}

// The argument is Run's job, which outlives the thread because Run waits for the thread before
// returning.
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
    // A directory the module cannot enter counts as nothing: the result is 0, not the cancelled
    // -1.
    if (module.VSetDirectory(instance, name.c_str(), kOpQuiet) != 0)
        return 0;
    const char* shown = module.VGetDirectory(instance);
    ModuleWalk walk { &module, instance };
    int64_t bytes = Run(shown != nullptr ? shown : name, [this, walk] { WalkModule(walk); });
    // Steps back out so the instance is left in the directory it started in.
    module.VSetDirectory(instance, "..", kOpQuiet);
    return bytes;
}

// The window runs until the worker ends it, or the user cancels and the
// worker stops at its next entry.
template<typename Walk> int64_t SizeCounter::Run(const std::string& shown, Walk walk)
{
    uint64_t before = m_totals.bytes;
    // Without its window (a language that lacks it) the count runs here.
    if (!m_dialog.IsInTree() && m_dialog.Create(kDialog, nullptr, 0) != 0) {
        walk();
        return static_cast<int64_t>(m_totals.bytes - before);
    }
    Show(shown);
    std::function<void()> job = [this, walk] {
        walk();
        ShowTotals(true);
        m_dialog.EndModal(kFinished);
    };
    KeThreadHandle* thread = KeThread(Worker, &job);
    if (thread == nullptr)
        job();
    // Any other result means the user closed the window; the worker sees the flag at its next
    // entry, and the wait below keeps job alive until it returns.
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
    // Turns the button into OK, clears the directory line and holds the window until the user
    // closes it, so the final totals stay readable.
    m_dialog.SetItemText(kButton, PanelString(kOkString).c_str());
    m_dialog.SetItemText(kDirectoryText, "");
    m_dialog.DoModal();
}

// Depth first, with a stack of the directories still to list, so that a
// deep tree does not deepen the worker's own stack.
void SizeCounter::WalkLocal(const std::string& root)
{
    std::vector<std::string> pending { root };
    while (!pending.empty() && !Cancelled()) {
        std::string directory = std::move(pending.back());
        pending.pop_back();
        Show(directory);
        // When the directory cannot be listed, count stays 0, so it adds nothing and the walk goes
        // on.
        FsFindContext* listing = FsFindInit(directory.c_str(), "*", kFsAllAttr);
        int count = 0;
        FsEntry* entries = listing != nullptr ? FsFind(listing, 0, &count) : nullptr;
        for (int i = 0; i < count && !Cancelled(); ++i) {
            const FsEntry& entry = entries[i];
            // A link is counted as a file of 0 bytes and is never entered, even when it points at
            // a directory.
            bool link = entry.flags & kFsEntryLink;
            if (std::string_view(entry.name) == "..")
                continue;
            if ((entry.attributes & kFsDirectory) && !link) {
                ++m_totals.directories;
                pending.push_back(Join(directory, entry.name));
            } else {
                ++m_totals.files;
                m_totals.bytes += link ? 0 : entry.size;
            }
        }
        if (listing != nullptr)
            FsFindClose(listing);
        ShowTotals(false);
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
        // The directory is counted even when it cannot be entered; its contents are then skipped.
        if (walk.module->VSetDirectory(walk.instance, entry.name, kOpQuiet) != 0)
            continue;
        const char* shown = walk.module->VGetDirectory(walk.instance);
        Show(shown != nullptr ? shown : entry.name);
        WalkModule(walk);
        // Steps back so that this level's next VSetDirectory is relative to the directory it
        // listed.
        walk.module->VSetDirectory(walk.instance, "..", kOpQuiet);
    }
    if (walk.module->VFindClose != nullptr)
        walk.module->VFindClose(walk.instance, entries, count);
    ShowTotals(false);
}

void SizeCounter::Show(const std::string& directory)
{
    VWnd* text = m_dialog.GetDlgItem(kDirectoryText);
    int columns = text != nullptr ? text->Width() : 40;
    m_dialog.SetItemText(kDirectoryText, FsFitPath(directory, columns).c_str());
}

void SizeCounter::ShowTotals(bool now)
{
    uint32_t ticks = KeGetTicks();
    // Unsigned subtraction survives the tick counter wrapping: from 0xFFFFFFF0 to 0x10 is 32 ms,
    // under 40, so nothing is drawn.
    if (!now && ticks - m_lastShown < kShowEveryMs)
        return;
    m_lastShown = ticks;
    std::string bytes(kNumberWidth, ' ');
    int length = FormatNumber(
        bytes.data(), kNumberWidth, m_totals.bytes, kNumberSeparators | kNumberRightAlign);
    bytes.resize(static_cast<size_t>(std::max(length, 0)));
    m_dialog.SetItemText(kDirectoriesText, Padded(m_totals.directories).c_str());
    m_dialog.SetItemText(kFilesText, Padded(m_totals.files).c_str());
    m_dialog.SetItemText(kBytesText, bytes.c_str());
}
