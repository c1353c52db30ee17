// Inside vcore: how the registry learns of module 0.
#pragma once

#include "vantor/Plugin.h"

// Module 0 is built into the core: the part that implements it registers
// its record here before the first PluginsLoad, which fails without one.
// The record must stay valid until the program ends.
void PluginsRegisterInternal(const PluginRecord* record);
