// A plug-in for the controller's tests: it offers two disk-menu items and
// one commands-menu item, and opens an instance that lists a fixed
// directory. What it was asked to open shows in the environment variable
// VANTOR_TEST_OPENED as "item:flags", one entry per call.
#include "vantor/Plugin.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Instance {
    std::string directory = "/menu-module";
};

char g_driveA[] = "~A test drive";
// Long enough to make the menu wider than a panel of an 80-column screen.
char g_driveB[] = "~B test drive, mounted where the path runs long: end";
char g_command[] = "~Test command";
ResMenuItem g_diskItems[] = {
    { 7, 0, nullptr, g_driveA },
    { 9, 0, nullptr, g_driveB },
};
ResMenuItem g_commandItems[] = {
    { 3, 0, nullptr, g_command },
};

char g_up[] = "..";
char g_file[] = "listed.txt";
char g_empty[] = "";

void Note(int item, uint32_t flags)
{
    const char* before = std::getenv("VANTOR_TEST_OPENED");
    std::string log = before != nullptr ? before : "";
    log += std::to_string(item) + ":" + std::to_string(flags) + " ";
    setenv("VANTOR_TEST_OPENED", log.c_str(), 1);
}

FileEntry MakeEntry(char* name, uint32_t attributes)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.name = name;
    entry.attributes = attributes;
    entry.description = g_empty;
    entry.secondText = g_empty;
    return entry;
}

} // namespace

VEXTERN_C
{
    VEXPORT VInstance VOpenPlugin(uint32_t flags, int item, VFilePanel*)
    {
        Note(item, flags);
        return new Instance;
    }

    VEXPORT int VClosePlugin(VInstance instance)
    {
        delete static_cast<Instance*>(instance);
        return 0;
    }

    VEXPORT int VSetDirectory(VInstance instance, const char* path, uint32_t)
    {
        static_cast<Instance*>(instance)->directory = path;
        return 0;
    }

    VEXPORT const char* VGetDirectory(VInstance instance)
    {
        return static_cast<Instance*>(instance)->directory.c_str();
    }

    VEXPORT int VFindFiles(VInstance, FileEntry * *entries, int* count, uint32_t)
    {
        *entries
            = new FileEntry[2] { MakeEntry(g_up, kFileDirectory), MakeEntry(g_file, kFileArchive) };
        *count = 2;
        return 0;
    }

    VEXPORT int VFindClose(VInstance, FileEntry * entries, int)
    {
        delete[] entries;
        return 0;
    }

    VEXPORT int VCreateDiskMenu(ResMenuItem * *items)
    {
        *items = g_diskItems;
        return 2;
    }

    VEXPORT int VCreateCommandsMenu(ResMenuItem * *items, VFilePanel*)
    {
        *items = g_commandItems;
        return 1;
    }
}
