// A stand-in for a plug-in, built three ways by the registry's tests: one
// that accepts and offers a few entry points, one that refuses with 5, and
// one that exports nothing at all. What the registry did to it shows in
// environment variables, which outlive the library.
#include "vantor/Plugin.h"

#include <cstdlib>
#include <string>

#if defined(TEST_MODULE_Accept)

namespace {
int g_index = -1;
std::string g_name;
KeHandle g_library = 0;
int g_recordSize = 0;
} // namespace

VEXTERN_C
{
    VEXPORT int VInitialize(const PluginInitRecord* record, int)
    {
        g_index = record->moduleIndex;
        g_name = record->name;
        g_library = record->library;
        g_recordSize = record->size;
        return 0;
    }

    VEXPORT void VTerminate(int)
    {
        const char* log = getenv("VANTOR_TEST_TERMINATED");
        std::string text = log != nullptr ? log : "";
        setenv("VANTOR_TEST_TERMINATED", (text + std::to_string(g_index) + " ").c_str(), 1);
    }

    VEXPORT VInstance VOpenFile(int, const char*, VFilePanel*) { return nullptr; }
    VEXPORT const char* VGetTitle(VInstance) { return "accept"; }

    // What VInitialize was given, for the tests to compare.
    VEXPORT int TestModuleIndex() { return g_index; }
    VEXPORT const char* TestModuleName() { return g_name.c_str(); }
    VEXPORT KeHandle TestModuleLibrary() { return g_library; }
    VEXPORT int TestModuleRecordSize() { return g_recordSize; }
}

#elif defined(TEST_MODULE_Refuse)

VEXTERN_C VEXPORT int VInitialize(const PluginInitRecord* record, int)
{
    setenv("VANTOR_TEST_REFUSED_INDEX", std::to_string(record->moduleIndex).c_str(), 1);
    return 5;
}

#endif
