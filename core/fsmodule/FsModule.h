// Module 0 inside the core: its record, its registration and its hooks.
// Its entry points are declared in vantor/FsModule.h.
#pragma once

#include "vantor/FsModule.h"

// Module 0's record: its exported entry points and its internal ones.
const PluginRecord* FsModuleRecord();
// Registers module 0 with the plug-in registry; before PluginsLoad.
void FsModuleRegister();
// Sets the desktop's hook that finds the screen saver: the first module that
// has one (module 0 does).
void FsModuleInstallHooks();
