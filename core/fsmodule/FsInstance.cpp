// Opening and closing instances and changing their directory. The process's
// current directory does the resolving (so a relative path, ".." and links
// mean what the kernel says), under the job lock because every thread
// shares it.
#include "fsmodule/FsInstance.h"

#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsModuleState.h"
#include "fsmodule/FsPath.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

#include <memory>
#include <mutex>

namespace {

constexpr int kInvalidDrive = 15;

std::vector<std::string> g_drives;
// The directory module 0 last made current: where the process is when the
// kernel can no longer tell (the directory was removed meanwhile).
std::string g_lastEntered;

std::recursive_mutex& JobLock() { return FsModuleState::Get().JobLock(); }

bool IsMissing(int code) { return code == KeErr::FileNotFound || code == KeErr::PathNotFound; }

// Reads the current directory back after a change to `target`: the kernel's
// name for it, or, when `logical`, `target` itself, so that a directory
// entered through a symbolic link keeps the link's path as the shell's cd
// keeps it.
std::string Entered(const std::string& target, bool logical = false)
{
    std::string current = logical ? FsPath::Normal(target) : FsPath::Current();
    g_lastEntered = current.empty() ? FsPath::Normal(target) : current;
    return g_lastEntered;
}

// Where an instance opens: the current directory, or a mount point.
std::string StartDirectory(int item)
{
    std::lock_guard guard(JobLock());
    if (item < 1) {
        std::string current = FsPath::Current();
        return current.empty() ? (g_lastEntered.empty() ? "/" : g_lastEntered) : current;
    }
    if (g_drives.empty())
        g_drives = FsCurrentDrives();
    return static_cast<size_t>(item) <= g_drives.size() ? g_drives[item - 1] : std::string();
}

// One try at making `target` current. A directory that has gone gives way
// to the nearest one above it that exists, and so does any failure of a
// quiet caller, which cannot be asked.
bool TryEnter(const std::string& target, bool quiet, std::string& entered)
{
    std::lock_guard guard(JobLock());
    if (target.empty()) {
        KeSetError(kInvalidDrive);
        return false;
    }
    bool done = FsSetCwd(target.c_str()) == 0;
    if (!done && (quiet || IsMissing(KeGetError())))
        done = FsPath::EnterNearest(FsPath::Parent(FsPath::Normal(target)));
    if (done)
        entered = Entered(target);
    return done;
}

// One try at the instance's change to `path`, read first as the shell's cd
// reads it: from the instance's directory as text, ".." taking away the
// step before it, so that ".." leaves a link the way it came. Where that
// names nothing, the kernel resolves `path` from the directory itself.
// When the instance's own directory has gone, the way up (for the user; a
// quiet caller wants the very directory it names) leads to the nearest
// directory above that exists.
bool TryChange(FsInstance& instance, const char* path, bool quiet)
{
    std::lock_guard guard(JobLock());
    std::string target = FsPath::Normal(FsPath::Join(instance.directory, path));
    if (FsSetCwd(target.c_str()) == 0) {
        instance.directory = Entered(target, true);
        return true;
    }
    bool done = false;
    if (FsSetCwd(instance.directory.c_str()) == 0)
        done = FsSetCwd(path) == 0;
    else if (!quiet && std::string_view(path) == "..")
        done = FsPath::EnterNearest(target);
    if (done)
        instance.directory = Entered(target);
    return done;
}

} // namespace

std::vector<std::string> FsCurrentDrives()
{
    std::vector<std::string> roots;
    std::unique_ptr<char, int (*)(char*)> list(FsGetDrives(), FsFreeDrives);
    for (const char* root = list.get(); root != nullptr && *root != '\0';
         root += std::char_traits<char>::length(root) + 1)
        roots.emplace_back(root);
    return roots;
}

void FsSetDriveList(std::vector<std::string> roots)
{
    std::lock_guard guard(JobLock());
    g_drives = std::move(roots);
}

VInstance FS_VOpenPlugin(uint32_t flags, int item, VFilePanel* panel)
{
    auto instance = std::make_unique<FsInstance>();
    instance->panel = panel;
    std::string target = StartDirectory(item);
    bool quiet = (flags & kOpQuiet) != 0;
    while (!TryEnter(target, quiet, instance->directory)) {
        if (quiet) {
            instance->directory = FsPath::Normal(target);
            break;
        }
        FsBox box = FsErrorBox(target, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        if (FsShowBox(box) != VMsgBox::kRetry)
            return nullptr;
    }
    return instance.release();
}

int FS_VClosePlugin(VInstance handle)
{
    delete FsInstanceOf(handle);
    return 0;
}

int FS_VSetDirectory(VInstance handle, const char* path, uint32_t flags)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr || path == nullptr || *path == '\0') {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    while (!TryChange(*instance, path, (flags & kOpQuiet) != 0)) {
        // A quiet caller may name a directory it is about to make.
        if (flags & kOpQuiet) {
            instance->directory = FsPath::Normal(FsPath::Join(instance->directory, path));
            return -1;
        }
        std::string target = FsPath::Join(instance->directory, path);
        FsBox box = FsErrorBox(target, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        if (FsShowBox(box) != VMsgBox::kRetry)
            return -1;
    }
    return 0;
}

const char* FS_VGetDirectory(VInstance handle)
{
    FsInstance* instance = FsInstanceOf(handle);
    return instance != nullptr ? instance->directory.c_str() : "";
}
