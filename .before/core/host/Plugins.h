// Inside vcore: where the registry finds module 0.
#pragma once

#include "vantor/Plugin.h"

// Module 0's record, with the entry points of the local file-system module
// (core/fsmodule). The registry asks for it when it loads the first time.
const PluginRecord* FsModuleRecord();
