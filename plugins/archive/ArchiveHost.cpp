/*
 * Implements the host services that the archive plug-ins use, on top of the vantor system calls.
 * RunOnUserScreen changes directory for one run through a scoped WorkingDirectory and suspends the
 * desktop around KeRun. Both are restored afterwards. PluginText reads from the handle stored by
 * SetPluginLibrary; until that is set, every text is filled from an empty pattern. LocalModule
 * fetches module 0's record once and caches it.
 */
#include "ArchiveHost.h"

#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/Res.h"
#include "vantor/ResFill.h"
#include "vantor/VDesktop.h"
#include "vantor/VMsgBox.h"

#include <cstdlib>
#include <unistd.h>

namespace {

KeHandle g_library = KeInvalid;

// Changes into `directory` for as long as it lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& directory)
    {
        // With an empty directory, or a current directory that cannot be saved, nothing changes,
        // and the destructor then has nothing to restore.
        if (directory.empty() || FsGetCwd(m_saved, sizeof m_saved) != 0)
            return;
        m_changed = FsSetCwd(directory.c_str()) == 0;
    }
    ~WorkingDirectory()
    {
        if (m_changed)
            FsSetCwd(m_saved);
    }
    // An empty directory never counts as a failure.
    bool Failed(const std::string& directory) const { return !directory.empty() && !m_changed; }

private:
    char m_saved[4096] = "";
    bool m_changed = false;
};

} // namespace

int RunOnUserScreen(const std::vector<std::string>& argv, const std::string& directory)
{
    WorkingDirectory cwd(directory);
    if (cwd.Failed(directory))
        return -1;
    std::vector<const char*> vector;
    for (const std::string& argument : argv)
        vector.push_back(argument.c_str());
    // KeRun gets a null-terminated array. The pointers stay valid because argv outlives the call.
    vector.push_back(nullptr);
    VDesktop::Suspend();
    int status = KeRun(vector.data());
    VDesktop::Resume();
    return status;
}

bool ProgramExists(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to "/usr/bin:/bin".
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos)
            end = directories.size();
        std::string directory = directories.substr(start, end - start);
        // An empty part of PATH, as in "a::b", stands for the current directory.
        std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void ShowMessage(const std::string& text)
{
    VMessageBox(nullptr, VMsgBox::Fit(text.c_str()), "", text.c_str(), VMsgBox::kOk, VMsgBox::kOk,
        VMsgBox::kAlert);
}

void SetPluginLibrary(KeHandle library) { g_library = library; }

std::string PluginText(int id, const std::vector<std::string>& values)
{
    // With no library set, the load is skipped and the pattern is empty.
    char* loaded = g_library != KeInvalid ? ResLoadString(g_library, id) : nullptr;
    std::string pattern = loaded != nullptr ? loaded : "";
    ResFreeString(loaded);
    return ResFill(pattern, values);
}

const PluginRecord& LocalModule()
{
    static PluginRecord record = [] {
        PluginRecord local {};
        PluginGet(0, &local);
        return local;
    }();
    return record;
}
