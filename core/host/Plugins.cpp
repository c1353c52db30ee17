// The module registry: module 0, then every plug-in library found under the
// Plugins directory, depth first, in the order the listings give; each one
// bound by the names of its entry points into the module table.
#include "host/Plugins.h"

#include "platform/Text.h"
#include "res/ResCore.h"
#include "vantor/Fs.h"
#include "vantor/Res.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxPath = 511;
constexpr char kInternalName[] = "INTERNAL";
// The scan sees no hidden or system entries.
constexpr uint32_t kScanFilter
    = kFileArchive | kFileCompressed | kFileDirectory | kFileReadOnly | kFileEncrypted;

std::vector<PluginRecord> g_modules;
const PluginRecord* g_internal = nullptr;

// The start-up lines, shown before the desktop takes the terminal. They
// name files, whose names may hold any byte.
__attribute__((format(printf, 2, 3))) void Say(int quiet, const char* format, ...)
{
    if (quiet != 0)
        return;
    char line[2 * kMaxPath + 256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::string shown;
    Text::AppendVisible(shown, line, true);
    fputs(shown.c_str(), stdout);
    fflush(stdout);
}

template<typename Fn> void Bind(KeHandle library, const char* name, Fn& entry)
{
    entry = reinterpret_cast<Fn>(KeGetFn(library, name));
}

// Every entry point by its own name, so that a field never gets another's.
#define VANTOR_BIND(entry) Bind(library, #entry, record.entry)

PluginRecord BindRecord(KeHandle library)
{
    PluginRecord record {};
    record.library = library;
    VANTOR_BIND(VInitialize);
    VANTOR_BIND(VTerminate);
    VANTOR_BIND(VOpenPlugin);
    VANTOR_BIND(VClosePlugin);
    VANTOR_BIND(VSetDirectory);
    VANTOR_BIND(VGetFlags);
    VANTOR_BIND(VGetDirectory);
    VANTOR_BIND(VFindFiles);
    VANTOR_BIND(VFindClose);
    VANTOR_BIND(VCreateDirectory);
    VANTOR_BIND(VDeleteFiles);
    VANTOR_BIND(VGetFiles);
    VANTOR_BIND(VPutFiles);
    VANTOR_BIND(VCreateDiskMenu);
    VANTOR_BIND(VCompare);
    VANTOR_BIND(VProcessInput);
    VANTOR_BIND(VSaverLoad);
    VANTOR_BIND(VSaverUnload);
    VANTOR_BIND(VSaverStep);
    VANTOR_BIND(VGetKeyBar);
    VANTOR_BIND(VOpenFile);
    VANTOR_BIND(VGetTitle);
    VANTOR_BIND(VCreateCommandsMenu);
    return record;
}

#undef VANTOR_BIND

void Unload(KeHandle library)
{
    // The resources read from a library are kept by its handle, which the
    // next library may get.
    ResForgetModule(library);
    KeFreeDll(library);
}

int StartInternalModule(int quiet)
{
    Say(quiet, " * Initializing internal modules: ");
    const PluginRecord* internal = g_internal;
    PluginInitRecord init { sizeof(PluginInitRecord), kInternalName, 0, 0 };
    int result = internal == nullptr       ? -1
        : internal->VInitialize != nullptr ? internal->VInitialize(&init, 0)
                                           : 0;
    if (result != 0) {
        Say(quiet, " ! Internal module number %d initialisation error %d!\n ! Terminating.\n", 0,
            result);
        return -1;
    }
    g_modules.push_back(*internal);
    Say(quiet, "[FS] ok\n");
    return 0;
}

void LoadLibrary(const std::string& path, int quiet)
{
    Say(quiet, " * Loading plugin %s: ", path.c_str());
    KeHandle library = KeLoadDll(path.c_str());
    if (library == KeInvalid) {
        Say(quiet, "Can't load module!\n");
        return;
    }
    auto initialize = reinterpret_cast<VInitializeFn>(KeGetFn(library, "VInitialize"));
    PluginInitRecord init { sizeof(PluginInitRecord), path.c_str(),
        static_cast<int32_t>(g_modules.size()), library };
    int result = initialize != nullptr ? initialize(&init, 0) : 0;
    if (result != 0) {
        Unload(library);
        Say(quiet, "Initialisation error %d. Loading canceled.\n", result);
        return;
    }
    Say(quiet, "ok\n");
    g_modules.push_back(BindRecord(library));
}

// ".so" anywhere in the name, in any case: "tool.so.1" and "tool.so.bak"
// are tried too.
bool LooksLikeLibrary(std::string name)
{
    for (char& c : name)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name.find(".SO") != std::string::npos;
}

void Scan(const std::string& directory, int quiet)
{
    FsFindContext* context = FsFindInit(directory.c_str(), "*", kScanFilter);
    int count = 0;
    FsEntry* entries = FsFind(context, 0, &count);
    std::string prefix = directory.empty() || directory.back() != '/' ? directory + "/" : directory;
    for (int i = 0; i < count; ++i) {
        std::string name = entries[i].name;
        std::string path = prefix + name;
        if (name == "." || name == ".." || path.size() > kMaxPath)
            continue;
        if ((entries[i].attributes & kFileDirectory) != 0)
            Scan(path, quiet);
        else if (LooksLikeLibrary(name))
            LoadLibrary(path, quiet);
    }
    FsFindClose(context);
}

} // namespace

void PluginsRegisterInternal(const PluginRecord* record) { g_internal = record; }

int PluginsLoad(const char* directory, int quiet)
{
    if (g_modules.empty() && StartInternalModule(quiet) != 0)
        return -1;
    if (directory != nullptr)
        Scan(directory, quiet);
    return 0;
}

int PluginsFree()
{
    while (!g_modules.empty()) {
        const PluginRecord& module = g_modules.back();
        if (module.VTerminate != nullptr)
            module.VTerminate(0);
        if (module.library != 0)
            Unload(module.library);
        g_modules.pop_back();
    }
    g_modules.shrink_to_fit();
    return 0;
}

int PluginGet(int index, PluginRecord* record)
{
    if (record == nullptr || index < 0 || static_cast<size_t>(index) >= g_modules.size())
        return -1;
    *record = g_modules[static_cast<size_t>(index)];
    return 0;
}
